#!/usr/bin/env python3
"""Hupu: one album-list page (GBK) of N albums (the album list)."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
items = "\n".join('<li><a href="http://my.hupu.com/bench/photo/a%d.html"><img src="http://i1.hoopchina.com.cn/'
                  'a%ds.jpg"/></a><p><a title="相册 %d">相册 %d</a>(共%d张)</p></li>' % (i, i, i, i, i % 200)
                  for i in range(n))
with open(os.path.join(out, "albums.html"), "wb") as f:
    f.write(('<html><head><title>bench的相册</title></head><body>\n<ul class="album_list">\n%s\n</ul>\n</body></html>'
             % items).encode("gbk"))
routes = [{"host": "my.hupu.com", "path": "/bench/photo-1", "file": "albums.html"}]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site hupu http://my.hupu.com/bench/photo")
