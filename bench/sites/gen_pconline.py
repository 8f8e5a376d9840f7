#!/usr/bin/env python3
"""PConline: an album's photo page of N pictures (the photo reader of the
album), listed from a one-album list page."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
with open(os.path.join(out, "albums.html"), "w", encoding="utf-8") as f:
    f.write('<html><head><title>【测试】测试_太平洋电脑网</title></head><body><div class="picbox">'
            '<a href="http://my.pconline.com.cn/photo/1.html" title="相册"><img src="http://img.pconline.com.cn/c.jpg"/>'
            '</a></div></body></html>')
pictures = "\n".join('<li><div class="picture"><a href="/photo/1/%d.html"><img src="http://img0.pconline.com.cn/'
                     'pconline/1/%d_mthumb.jpg" alt=""/></a></div></li>' % (i, i) for i in range(n))
with open(os.path.join(out, "photos.html"), "w", encoding="utf-8") as f:
    f.write('<html><body><ul>\n%s\n</ul><div class="artOutWrap"></div></body></html>' % pictures)
routes = [
    {"host": "my.pconline.com.cn", "path": "/1/myphoto_p1_n15.html", "file": "albums.html"},
    {"host": "my.pconline.com.cn", "path": "/photo/list_1.html", "file": "photos.html"},
]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site pconline --album 1 http://my.pconline.com.cn/1/")
