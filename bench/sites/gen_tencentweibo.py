#!/usr/bin/env python3
"""Tencent Weibo photo list: one album whose first photo page holds N posts
(then an empty page)."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
posts = ",\n".join(
    '{"id":"p%d","content":"<a href=\\"http:\\/\\/t.qq.com\\/u\\">@\\u5c0f\\u660e<\\/a> \\u7167\\u7247 %d",'
    '"image":["http:\\/\\/t1.qpic.cn\\/mblogpic\\/p%d"],"realtime":%d,"from":"web"}' % (i, i, i, 1380000000 - i)
    for i in range(n))
with open(os.path.join(out, "photos.json"), "w", encoding="utf-8") as f:
    f.write('{"result":0,"info":{"talk":[\n%s\n]}}' % posts)
api, page = "api.t.qq.com", "/asyn/gettopicalbum.php"
routes = [
    {"host": "t.qq.com", "path": "/app/qzphoto/benchuser", "body": 'MI.App.guest = {"uin":"777"};'},
    {"host": api, "path": page, "query": {"op": "1", "page": "1"},
     "body": '{"info":{"albums":[{"num":%d,"name":"\\u76f8\\u518c","type":"1","image":["http:\\/\\/t1.qpic.cn\\/c"]}]}}' % n},
    {"host": api, "path": page, "query": {"op": "1"}, "body": '{"info":{}}'},
    {"host": api, "path": page, "query": {"op": "2", "page": "1"}, "file": "photos.json"},
    {"host": api, "path": page, "query": {"op": "2"}, "body": '{"info":{}}'},
]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
# The reader's arguments: site, sub-type, album and input.
print("--site qzone --qq 2 --album 1 http://t.qq.com/benchuser")
