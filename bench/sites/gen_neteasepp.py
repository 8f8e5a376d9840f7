#!/usr/bin/env python3
"""NetEase photo community: one album page of a user holding N albums."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
items = "\n".join(
    '<li class="w-cover"><a href="http://pp.163.com/benchuser/pp/%d.html" title="作品 %d">'
    '<img src="http://img1.ph.126.net/c%d.jpg"/></a><em>~ [%d张]</em></li>' % (i, i, i, i % 90)
    for i in range(n))
page = "<html><script>var u = {nickName : '摄影师'};</script><ul>\n%s\n</ul></html>" % items
with open(os.path.join(out, "page.html"), "wb") as f:
    f.write(page.encode("gbk"))
routes = [{"host": "pp.163.com", "path": "/benchuser/", "query": {"page": "1"}, "file": "page.html"}]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site neteasepp http://pp.163.com/benchuser")
