#!/usr/bin/env python3
"""QQ group photo list: one album whose first photo page holds N photos
(then an empty page)."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
photos = ",\n".join(
    '{"bheight" : 600,"bwidth" : 800,"rawurl" : "","hdurl" : "http:\\/\\/qungz.photo.store.qq.com\\/hd\\/200\\/p%d.jpg",'
    '"burl" : "http:\\/\\/qungz.photo.store.qq.com\\/b\\/p%d","name" : " 照片 %d ","desc" : "第 %d 张"}'
    % (i, i, i, i) for i in range(n))
with open(os.path.join(out, "photos.txt"), "w", encoding="utf-8") as f:
    f.write('_Callback({"code":0,"data":{"photos":[\n%s\n]}});' % photos)
album = ('_Callback({"code":0,"data":{"album":[{"coverurl" : "http:\\/\\/qungz.photo.store.qq.com\\/c\\/a.jpg",'
         '"id" : "B1","title" : "相册","photocnt" : %d,"createtime" : 1}]}});' % n)
routes = [
    {"host": "qun.photo.qq.com", "path": "/cgi-bin/upp/qun_list_album_v2", "query": {"start": "0"}, "body": album},
    {"host": "qun.photo.qq.com", "path": "/cgi-bin/upp/qun_list_album_v2", "body": "_Callback({})"},
    {"host": "qun.photo.qq.com", "path": "/cgi-bin/upp/qun_list_photo_v2", "query": {"start": "0"},
     "file": "photos.txt"},
    {"host": "qun.photo.qq.com", "path": "/cgi-bin/upp/qun_list_photo_v2", "body": "_Callback({})"},
]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
# The reader's arguments: site, sub-type, album and input.
print("--site qzone --qq 1 --album 1 30001")
