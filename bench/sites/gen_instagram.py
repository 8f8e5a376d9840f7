#!/usr/bin/env python3
"""Instagram: a user page of N posts, then an empty media page (the photo
reader of the user)."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)


def post(i):
    url = "http:\\/\\/scontent-a.cdninstagram.com\\/hphotos-xaf1\\/t51.2885-15\\/%d_n.jpg" % i
    return ('{"attribution":null,"tags":[],"type":"image","location":null,"comments":{"count":0,"data":[]},'
            '"created_time":"%d","caption":{"created_time":"%d","text":"post \\u65e5 %d","from":{"id":"7"},"id":"c%d"},'
            '"images":{"low_resolution":{"url":"%s","width":306,"height":306},"thumbnail":{"url":"%s","width":150,'
            '"height":150},"standard_resolution":{"url":"%s","width":640,"height":640}},"type":"image","id":"%d_7"}'
            % (i, i, i, i, url, url, url, i))


with open(os.path.join(out, "user.json"), "w", encoding="utf-8") as f:
    f.write('{"status":"ok","items":[%s],"more_available":true}' % ",\n".join(post(i) for i in range(n)))
routes = [
    {"host": "www.instagram.com", "path": "/benchuser", "file": "user.json"},
    {"host": "www.instagram.com", "path": "/benchuser/media", "body": '{"status":"ok","items":[]}'},
]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site instagram --album 1 http://instagram.com/benchuser")
