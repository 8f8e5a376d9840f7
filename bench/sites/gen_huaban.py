#!/usr/bin/env python3
"""Huaban pins: a board page with one pin, then one batch of N pins (the
photo reader of the board)."""
import json, os, sys

n, out = int(sys.argv[1]), sys.argv[2]
os.makedirs(out, exist_ok=True)


def pin(i):
    return ('{"pin_id":%d, "user_id":7, "board_id":1, "file":{"bucket":"hbimg", "key":"key-%d", "type":"image/jpeg",'
            ' "width":640, "height":480}, "raw_text":"pin %d", "like_count":%d}' % (10 ** 7 - i, i, i, i % 50))


with open(os.path.join(out, "board.html"), "w", encoding="utf-8") as f:
    f.write('<html><body><script>\napp.page["board"] = {"board_id":1, "title":"Bench", "pin_count":%d, '
            '"user":{"username":"bench"}, "pins":[%s]};\n</script></body></html>\n' % (n + 1, pin(0)))
with open(os.path.join(out, "batch.json"), "w", encoding="utf-8") as f:
    f.write('{"board":{"board_id":1, "pins":[%s]}}' % ",\n".join(pin(i) for i in range(1, n + 1)))
routes = [
    {"host": "huaban.com", "path": "/boards/1/", "query": {"max": str(10 ** 7)}, "file": "batch.json"},
    {"host": "huaban.com", "path": "/boards/1/", "query": {"max": "*"}, "body": '{"board":{"pins":[]}}'},
    {"host": "huaban.com", "path": "/boards/1/", "file": "board.html"},
]
with open(os.path.join(out, "routes.json"), "w") as f:
    json.dump(routes, f)
print("--site huaban --album 1 http://huaban.com/boards/1/")
