#!/usr/bin/env python3
"""Paged community album list (56): one index page holding N albums."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
items = "\n".join(
    "<li><a href=\"javascript:chackAlbum('%d')\"><img src=\"http://p1.56img.com/cover/%d.jpg\" title=\"相册 %d\" /></a>"
    "<p class=\"n\" width=\"140\">%d</p></li>" % (i, i, i, i % 500)
    for i in range(n))
with open(os.path.join(out, "albums.html"), "w", encoding="utf-8") as f:
    f.write("<html><head><title>bench56的相册</title></head><body>\n<div class=\"album_list\"><ul>\n%s\n</ul></div>"
            "<div class=\"page\"><span>1</span></div></body></html>\n" % items)
routes = [{"host": "photo.56.com", "path": "/photo/album/index.php", "query": {"user": "bench56", "page": "1"},
           "file": "albums.html", "headers": {"Content-Type": "text/html; charset=utf-8"}}]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site 56 http://www.56.com/w12/album/?user=bench56")
