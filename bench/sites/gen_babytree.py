#!/usr/bin/env python3
"""Babytree (first kind): one photo-list page whose script data holds N
albums (the album list)."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
albums = ",\n".join(
    '{"id":"%d","title":"\\u76f8\\u518c %d","album_url":"http:\\/\\/home.babytree.com\\/u1\\/album\\/%d","sum":"%d",'
    '"cover_url":"http:\\/\\/pic01.babytreeimg.com\\/foto3\\/thumbs\\/%d_sm.jpg","privacy":"0"}' % (i, i, i, i % 300, i)
    for i in range(n))
with open(os.path.join(out, "list.html"), "w", encoding="utf-8") as f:
    f.write('<html><head><title>测试的相册</title></head><body>\n<script>var album_list = [%s];</script>\n'
            '<div style="vertical-align:middle"></div></body></html>' % albums)
routes = [{"host": "home.babytree.com", "path": "/u1/photo/list", "query": {"pg": "1"}, "file": "list.html"}]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site babytree http://home.babytree.com/u1/photo")
