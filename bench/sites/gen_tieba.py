#!/usr/bin/env python3
"""Tieba album photo list: one forum album whose first photo page holds N
photos (then an empty page)."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)
pics = ",".join('{"pic_id":"%040x","descr":"\\u7167\\u7247 %d","pic_type":0}' % (i, i) for i in range(n))
with open(os.path.join(out, "photos.json"), "w", encoding="utf-8") as f:
    f.write('{"no":0,"data":{"pic_list":[%s]}}' % pics)
album = ('<div class=\\"grbm_ele_wrapper\\"><a href=\\"\\/p\\/9001\\"><img src=\\"http:\\/\\/imgsrc.baidu.com\\/c.jpg\\">'
         '<\\/a><span class=\\"grbm_ele_pic_amount\\">%d<\\/span><a title=\\"\\u76f8\\u518c\\">x<\\/a><\\/div>' % n)
tieba = "tieba.baidu.com"
routes = [
    {"host": tieba, "path": "/photo/g", "query": {"pn": "1"}, "body": '{"data":{"html":"%s"}}' % album},
    {"host": tieba, "path": "/photo/g", "body": '{"data":{"html":""}}'},
    {"host": tieba, "path": "/photo/g/bw/picture/list", "query": {"pn": "1"}, "file": "photos.json"},
    {"host": tieba, "path": "/photo/g/bw/picture/list", "body": '{"data":{"pic_list":[]}}'},
]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
# The reader's arguments: site, album and input.
print("--site baidu --album 1 http://tieba.baidu.com/f?kw=benchforum")
