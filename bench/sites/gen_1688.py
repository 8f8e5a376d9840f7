#!/usr/bin/env python3
"""1688 offer list: one GBK page holding N offers (its next link disabled)."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
offers = "".join(
    '<li class="offer"><div class="image"><a href="http://detail.1688.com/offer/%d.html" title="商品 %d 号">'
    '<img load-src="http://cbu01.alicdn.com/img/%d.summ.jpg"></a></div><div class="price">%d.50</div></li>\n'
    % (i, i, i, i % 100) for i in range(n))
page = ('<html><head><title>厂</title></head><body>\n'
        '<div class="logo_compname"><a href="http://benchshop.1688.com/">工厂</a></div>\n'
        '<div class="filters"></div><ul>\n' + offers
        + '</ul><!--end common-tips--><span class="next-disabled">下一页</span></body></html>\n')
with open(os.path.join(out, "offerlist.html"), "wb") as f:
    f.write(page.encode("gbk"))
routes = [{"host": "benchshop.1688.com", "path": "/page/offerlist.htm", "query": {"pageNum": "1"},
           "file": "offerlist.html", "headers": {"Content-Type": "text/html; charset=GBK"}}]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site shop http://benchshop.1688.com/")
