#!/usr/bin/env python3
"""Weibo: the album list of a user holding N albums."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
home = "<html><script>$CONFIG['oid'] = '1999000001';$CONFIG['onick'] = '用户';</script></html>"
albums = json.dumps({"result": True, "data": {"album_list": [
    {"album_id": str(100000 + i), "type": 3, "caption": "相册 %d" % i,
     "cover_pic": "http://ww1.sinaimg.cn/thumb300/c%d.jpg" % i, "count": {"photos": i % 700, "likes": 0}}
    for i in range(n)]}}, ensure_ascii=True, separators=(",", ":")).replace("/", "\\/")
with open(os.path.join(out, "home.html"), "w", encoding="utf-8") as f:
    f.write(home)
with open(os.path.join(out, "albums.json"), "w", encoding="utf-8") as f:
    f.write(albums)
routes = [
    {"host": "weibo.com", "path": "/u/1999000001", "file": "home.html"},
    {"host": "photo.weibo.com", "path": "/albums/get_all", "file": "albums.json"},
]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site sina http://weibo.com/u/1999000001")
