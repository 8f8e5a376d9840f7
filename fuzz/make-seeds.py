#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the test fixtures.

    fuzz/make-seeds.py        (from anywhere; rewrites fuzz/corpus/)

Each reader seed is the site table row's two choice bytes, a naming byte
and the pages of a fixture site in the order its routes name them, each
page cut to a few kilobytes and ended by 0x1E, as fuzz_readers.cpp reads
them. The other targets get small files of the formats they read. Inputs that
once broke a target are kept beside them as "regression-*".
"""

import gzip
import hashlib
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures"
CORPUS = ROOT / "fuzz" / "corpus"
PAGE_BYTES = 6000
MAX_PAGES = 12

# fixture folder (below tests/fixtures) -> (site type, row of the site table)
READER_SITES = {
    "demo": (0, 0), "qzone": (0, 0), "hostile": (0, 0),
    "demo/qqgroup": (0, 1), "qqgroup": (0, 1),
    "demo/tencentweibo": (0, 2), "tencentweibo": (0, 2),
    "demo/baidu": (1, 0), "baidu": (1, 0),
    "demo/tieba": (1, 1),
    "demo/neteasepp": (2, 0), "demo/netease": (2, 1), "netease": (2, 1),
    "demo/renren": (3, 0), "renren": (3, 0),
    "demo/sina": (4, 0), "sina": (4, 0), "demo/weibo": (4, 2),
    "demo/56": (5, 0), "56": (5, 0),
    "demo/poco": (6, 0), "poco": (6, 0),
    "demo/yupoo": (7, 0), "yupoo": (7, 0),
    "demo/51": (8, 0), "51": (8, 0),
    "demo/zol": (9, 0), "zol": (9, 0),
    "demo/pchome": (10, 0), "pchome": (10, 0),
    "demo/1688": (11, 0), "1688": (11, 0), "demo/shop": (11, 1), "taobao": (11, 1),
    "demo/moko": (12, 0), "moko": (12, 0),
    "demo/babytree": (13, 0), "babytree": (13, 0), "demo/babytree2": (13, 1),
    "demo/pconline": (14, 0), "pconline": (14, 0),
    "demo/hupu": (15, 0), "hupu": (15, 0),
    "demo/jd": (16, 0), "jd": (16, 0),
    "demo/instagram": (17, 0), "instagram": (17, 0),
    "demo/huaban": (18, 0), "huaban": (18, 0),
}
# Rows without a site of their own: pages of a folder picked by file name.
READER_PAGES = [
    ((1, 2), "baidu", ["tieba-p-4001.html", "tieba-post-4001.html", "tieba-guide-4001-0.json"]),
    ((3, 1), "renren", ["zhan-lvxing.html", "zhan-archive.html", "zhan-201305.json", "zhan-empty.json",
                        "zhan-201304.json", "zhan-empty.json", "zhan-8001.html", "zhan-8002.html"]),
    ((4, 1), "sina", ["articles-new-1.html", "articles-new-2.html", "blog_a1.html"]),
    ((6, 1), "poco", ["acts-1.html", "acts-2.html", "act-701.html"]),
    ((19, 0), "demo/neteasepp", None),
]


def route_pages(folder):
    routes = json.loads((folder / "routes.json").read_text(encoding="utf-8"))
    files = []
    for route in routes:
        name = route.get("file")
        if name and name not in files and (folder / name).is_file():
            files.append(name)
    return files


def page_bytes(path):
    data = path.read_bytes()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return data[:PAGE_BYTES].replace(b"\x1e", b" ")


def write(target, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def reader_seed(site, row, naming, folder, names):
    pages = [page_bytes(folder / n) for n in names[:MAX_PAGES]]
    write("fuzz_readers", bytes([site, row, naming]) + b"".join(p + b"\x1e" for p in pages))


def readers():
    for name, (site, row) in READER_SITES.items():
        folder = FIXTURES / name
        reader_seed(site, row, 0, folder, route_pages(folder))
    for (site, row), name, files in READER_PAGES:
        folder = FIXTURES / name
        reader_seed(site, row, 2, folder, files or route_pages(folder))


def small_files():
    text_pages = [FIXTURES / "56" / "albums-alice56-1.html", FIXTURES / "sina" / "categories-666.json",
                  FIXTURES / "qzone" / "albums-v2-10001.txt"]
    for i, page in enumerate(text_pages):
        body = page_bytes(page)[:2000]
        write("fuzz_text", bytes([i * 3]) + b"<li>\x01</li>\x01" + body)
        write("fuzz_text", bytes([1 + 3 * 8 * i]) + b"\x01\x01" + body)
        write("fuzz_text", bytes([2 + 3 * 8]) + b"\x01\x01" + body[:300])
        write("fuzz_gettext", bytes([0x03, 0x02]) + b"<body\x01</body>\x01" + body)
        write("fuzz_gettext", bytes([0x01, 0x01]) + b"\x01\x01" + gzip.compress(body, mtime=0))
    write("fuzz_text", bytes([1 + 3 * 8]) + b"\x01\x01" + "相册名称".encode("gbk") + b"\x81")
    write("fuzz_text", bytes([0 + 3 * 6]) + b"\x01\x01" + b"\\u76f8\\u518c &amp;lt; &hellip;%E7%9B%B8")

    cookie_files = [FIXTURES / "demo" / "qqgroup" / "cookies.txt"]
    for path in cookie_files:
        write("fuzz_cookies", path.read_bytes())
    write("fuzz_cookies", b'[{"domain":".qq.com","name":"skey","value":"@a1","path":"/",'
                          b'"expirationDate":1900000000.5,"secure":false,"httpOnly":true}]')
    write("fuzz_cookies", b"#HttpOnly_.qq.com\tTRUE\t/\tFALSE\t1900000000.25\tuin\to0123\n"
                          b"qzone.qq.com\tFALSE\t/\tTRUE\t0\tp_skey\tx\n")

    write("fuzz_settings", b"\x00" + b"\x00" * 19808)
    write("fuzz_settings", b"\x02" + bytes(range(256)) * 8)
    write("fuzz_settings", b"\x01" + "[设置]\r\n取原始名方式=2\r\n图片获取方式=\"0\"\r\n".encode("gbk"))
    write("fuzz_settings", b"\x01" + b"\xff\xfe" + "[Qzone]\r\nv2=16\r\n".encode("utf-16-le"))

    write("fuzz_listfile", b"http://a.example/1.jpg\r\nhttp://a.example/1.JPG\n\n  http://b.example/x  \n")
    write("fuzz_listfile", b"\xff\xfe" + "http://a.example/相片.jpg\r\n".encode("utf-16-le"))
    write("fuzz_listfile", "http://a.example/相片.jpg\n".encode("gbk") + b"http://a.example/\xe7\x9b\xb8.jpg\n")

    write("fuzz_csv", "相册,一\x01\"12\"\x01it's\x02第二行\x01\x01".encode("utf-8"))


def main():
    # Inputs that once broke a target ("regression-*") stay.
    for old in CORPUS.glob("*/*"):
        if not old.name.startswith("regression-"):
            old.unlink()
    readers()
    small_files()


if __name__ == "__main__":
    main()
