#!/usr/bin/env python3
"""Taobao shop listing: one GBK page holding N items (no next page)."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
items = "".join(
    '<dl class="item " data-id="%d"><dt class="photo"><a href="http://item.taobao.com/item.htm?id=%d">'
    '<img src="http://a.tbcdn.cn/s.gif" lazyload="http://img01.taobaocdn.com/bao/%d.jpg_240x240.jpg"></a></dt>'
    '<dd class="detail"><a class="item-name" href="http://item.taobao.com/item.htm?id=%d">宝贝 %d 号</a>'
    '<div class="attribute"><span class="sale-num">%d</span>件</div></dd></dl>\n' % (i, i, i, i, i, i % 900)
    for i in range(n))
page = ("<html><head><title>店</title><script>var shop={nickName:'%E5%BA%97',id:1};</script></head><body>\n"
        "<ol><li>全部宝贝</li></ol>\n<div class=\"filter\">排序：综合</div>\n" + items
        + '<div class="pagination"><span class="disabled">下一页</span></div></body></html>\n')
with open(os.path.join(out, "listing.html"), "wb") as f:
    f.write(page.encode("gbk"))
routes = [{"host": "benchshop.taobao.com", "path": "/", "query": {"pageNum": "1"}, "file": "listing.html",
           "headers": {"Content-Type": "text/html; charset=GBK"}}]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site shop http://benchshop.taobao.com/")
