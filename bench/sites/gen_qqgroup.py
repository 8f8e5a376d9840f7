#!/usr/bin/env python3
"""QQ group album list: one reply holding N albums (then an empty page)."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
entries = ",\n".join(
    '{"coverurl" : "http:\\/\\/qungz.photo.store.qq.com\\/c%d\\/200\\/a.jpg","id" : "A%d",'
    '"title" : "相册 %d","photocnt" : %d,"createtime" : %d}' % (i, i, i, i % 500, i)
    for i in range(n))
with open(os.path.join(out, "albums.txt"), "w", encoding="utf-8") as f:
    f.write('_Callback({"code":0,"data":{"album":[\n%s\n]}});' % entries)
routes = [
    {"host": "qun.photo.qq.com", "path": "/cgi-bin/upp/qun_list_album_v2", "query": {"start": "0"},
     "file": "albums.txt"},
    {"host": "qun.photo.qq.com", "path": "/cgi-bin/upp/qun_list_album_v2", "body": "_Callback({})"},
]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
# The reader's arguments: site, sub-type, album (0: the album list) and input.
print("--site qzone --qq 1 30001")
