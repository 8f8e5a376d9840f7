#!/usr/bin/env python3
"""Renren: the photo page of one album holding N photos (the photo reader)."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
album = ('<html><ul class="nav-tabs"><li><a>用户</a></li></ul><div class="ablum-infor"><h1>大相册'
         '<span>(%d张)</span></h1></div></html>' % n)
photos = json.dumps({"list": [
    {"position": i + 1, "largeUrl": "http://fmn.rrimg.com/original_%d.jpg" % i, "title": "照片 %d" % i,
     "photoId": str(i)} for i in range(n)]}, ensure_ascii=True, separators=(",", ":")).replace("/", "\\/")
with open(os.path.join(out, "album.html"), "w", encoding="utf-8") as f:
    f.write(album)
with open(os.path.join(out, "photos.json"), "w", encoding="utf-8") as f:
    f.write(photos)
routes = [
    {"host": "photo.renren.com", "path": "/photo/990001/album-1", "file": "album.html"},
    {"host": "photo.renren.com", "path": "/photo/990001/album-1/bypage/ajax", "query": {"curPage": "0"},
     "file": "photos.json"},
    {"host": "photo.renren.com", "path": "/photo/990001/album-1/bypage/ajax", "body": '{"list":[]}'},
]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site renren --album 1 http://photo.renren.com/photo/990001/album-1")
