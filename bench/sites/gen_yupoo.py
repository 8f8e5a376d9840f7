#!/usr/bin/env python3
"""Yupoo album index: one page holding N albums, marked as the last page."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
albums = "".join(
    '<li><div class="set-case"><a href="/photos/bench/albums/%d/" title="相册 %d">'
    '<img src_data="http://pic.yupoo.com/bench/c%d/small.jpg" src="http://www.yupoo.com/s.gif" alt="相册 %d"/></a>'
    '<p><b>%d</b>张</p></div></li>\n' % (i, i, i, i, i % 500) for i in range(n))
page = ('<html><head><title>bench的相册</title></head><body>\n<ul>\n' + albums
        + '</ul><span class="nextprev">下一页</span><div id="footer"></div></body></html>\n')
with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
    f.write(page)
routes = [{"host": "www.yupoo.com", "path": "/photos/bench/albums/page1/", "file": "index.html",
           "headers": {"Content-Type": "text/html; charset=utf-8"}}]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site yupoo http://bench.yupoo.com/")
