#!/usr/bin/env python3
"""Moko: one category page of N posts (the album list of a category
address). A post page lists its photos alike, but every photo there carries
the post's name, so its cost is the photo naming's, not the page's."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
posts = "\n".join('<div class="show"><span class="mC">%d</span><a title="作品 %d" href="/post/%d.html">'
                  '<img src2="http://img1.moko.cc/c/%d.jpg"/></a><span class="date">2014-01-01</span></div>'
                  % (i % 90, i, i, i) for i in range(n))
with open(os.path.join(out, "category.html"), "w", encoding="utf-8") as f:
    f.write('<html><head><title>bench\'s 作品</title></head><body>\n%s\n'
            '<div class="page"><a class="b bC">1</a></div></body></html>' % posts)
routes = [{"host": "www.moko.cc", "path": "/post/bench/category/1/1.html", "file": "category.html"}]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site moko http://www.moko.cc/post/bench/category/1/1.html")
