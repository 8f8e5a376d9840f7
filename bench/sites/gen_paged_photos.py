#!/usr/bin/env python3
"""Paged community photo list (PCHome, Big5): one album page holding N photos."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
with open(os.path.join(out, "albums.html"), "wb") as f:
    f.write(("<html><body><div class=\"MarkSet\"><a href=\"/benchpc/001\">x</a>Img[/s01/benchpc/001/cover.jpg]"
             "<span>相簿</span><em>共%d張</em></div><div id=\"MainListSection\"></div></body></html>\n" % n).encode("big5"))
photos = ",".join("{Icon:'/s01/benchpc/001/p%ds.jpg',PK:%d,DataSet[照片 %d]'}" % (i, i, i) for i in range(n))
with open(os.path.join(out, "photos.html"), "wb") as f:
    f.write(("<html><body><div id=\"PhotoList\"><script>var p=[%s];</script></div><div id=\"PageInfo\"></div>"
             "</body></html>\n" % photos).encode("big5"))
ct = {"Content-Type": "text/html; charset=big5"}
routes = [{"host": "photo.pchome.com.tw", "path": "/benchpc*1", "file": "albums.html", "headers": ct},
          {"host": "photo.pchome.com.tw", "path": "/benchpc/001*1", "file": "photos.html", "headers": ct}]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site pchome --album 1 http://photo.pchome.com.tw/benchpc/")
