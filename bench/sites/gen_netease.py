#!/usr/bin/env python3
"""NetEase albums: one album-list script of N albums (each with its own
photo-list script, so no album-data call), behind the user's home page."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
home = ("<html><script>var UD={};UD.host={userName:'benchuser',photo163HostName:'benchuser',\n"
        "albumUrl : 'http://s1.ph.126.net/benchuser/albums.js'};</script></html>")
albums = ",".join(
    "{id:%d,name:'相册 %d',s:1,desc:'第%d个',st:1,au:0,count:%d,t:1,curl:'s1.ph.126.net/benchuser/a%d.js',"
    "surl:'',purl:'%d/photo/c%d.jpg'}" % (i, i, i, i % 500, i, i % 300, i)
    for i in range(n))
with open(os.path.join(out, "home.html"), "wb") as f:
    f.write(home.encode("gbk"))
with open(os.path.join(out, "albums.js"), "wb") as f:
    f.write(("var g_a$benchuser=[%s];" % albums).encode("gbk"))
routes = [
    {"host": "photo.163.com", "path": "/benchuser/", "file": "home.html"},
    {"host": "s1.ph.126.net", "path": "/benchuser/albums.js", "file": "albums.js"},
]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site netease http://photo.163.com/benchuser/")
