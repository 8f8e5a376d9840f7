#!/usr/bin/env python3
"""Baidu album list: the list service's reply holding N albums (then an
empty one)."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
albums = ",\n".join(
    '{"picture_cover":"http:\\/\\/b.hiphotos.baidu.com\\/album\\/s%%3D200\\/sign=a\\/c%d.jpg",'
    '"album_name":"\\u76f8\\u518c %d","album_sign":"S%d","picture_total":%d,"create_time":"%d"}'
    % (i, i, i, i % 500, 1396310400 + i) for i in range(n))
with open(os.path.join(out, "list.json"), "w", encoding="utf-8") as f:
    f.write('{"errno":0,"data":{"album_list":[\n%s\n]}}' % albums)
host = "xiangce.baidu.com"
routes = [
    {"host": host, "path": "/u/benchuser", "body": "<html><div id=\"feedback\"></div></html>"},
    {"host": host, "path": "/album/list/benchuser", "query": {"album_sign": ""}, "file": "list.json"},
    {"host": host, "path": "/album/list/benchuser", "body": '{"errno":0,"data":{"album_list":[]}}'},
]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
# The reader's arguments: site and input.
print("--site baidu http://xiangce.baidu.com/u/benchuser")
