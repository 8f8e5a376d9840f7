// Throughput of the text operations the readers run over whole pages: a
// synthetic album-list page of 50,000 items at 5 MB, and the same items
// 10,000 and 200,000 times (1 MB and 20 MB). Sizes and rates count the page
// as UTF-8, as it comes off the wire. Linear operations keep their MB/s as
// the page grows.

#include "text/TextToolkit.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int kItemsPerMegabyte = 10000;

// One album item as the list pages write them (about 108 bytes): an
// address, a title with backslash-u escapes and entities, a count.
QString Item(int n)
{
    return QStringLiteral("<li><a href=\"http://p.example.com/a/%1\" title=\"\\u76f8\\u518c&amp;"
                          "旅行\">相册%1</a><i>%2</i></li>\n")
        .arg(n, 6, 10, QLatin1Char('0'))
        .arg(n % 500);
}

const QString &Page(int megabytes)
{
    static std::map<int, QString> pages;
    QString &page = pages[megabytes];
    if (page.isEmpty()) {
        for (int i = 0; i < megabytes * kItemsPerMegabyte; ++i)
            page += Item(i);
    }
    return page;
}

qint64 PageBytes(int megabytes)
{
    static std::map<int, qint64> sizes;
    qint64 &size = sizes[megabytes];
    if (size == 0)
        size = Page(megabytes).toUtf8().size();
    return size;
}

void SplitThenCut(benchmark::State &state)
{
    const QString &page = Page(int(state.range(0)));
    qsizetype found = 0;
    for (auto _ : state) {
        QStringList pieces;
        SplitBy(page, u"<li ", pieces);
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            const QString url = CutBetween(piece, u"href=\"", u"\"", CUT_CONSUME);
            const QString title = CutBetween(piece, u"title=\"", u"\"", CUT_CONSUME);
            const QString count = CutBetween(piece, u"<i>", u"<");
            found += url.size() + title.size() + count.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * PageBytes(int(state.range(0))));
}

// The other way readers walk a page: advancing through it with CUT_CONSUME.
void CutConsumeWalk(benchmark::State &state)
{
    const QString &page = Page(int(state.range(0)));
    for (auto _ : state) {
        QString walk = page;
        int items = 0;
        while (!CutBetween(walk, u"href=\"", u"\"", CUT_CONSUME).isEmpty())
            ++items;
        if (items != int(state.range(0)) * kItemsPerMegabyte)
            state.SkipWithError("wrong item count");
    }
    state.SetBytesProcessed(state.iterations() * PageBytes(int(state.range(0))));
}

void UnescapeUnicodePage(benchmark::State &state)
{
    const QString &page = Page(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(UnescapeUnicode(page));
    state.SetBytesProcessed(state.iterations() * PageBytes(int(state.range(0))));
}

void DecodeHtmlEntitiesPage(benchmark::State &state)
{
    const QString &page = Page(int(state.range(0)));
    for (auto _ : state) {
        QString text = page;
        DecodeHtmlEntities(text);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * PageBytes(int(state.range(0))));
}

void FromCodePageGbk(benchmark::State &state)
{
    const QByteArray bytes = ToGbk(Page(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(FromCodePage(bytes, CP_GBK));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void FromCodePageUtf8(benchmark::State &state)
{
    const QByteArray bytes = Page(int(state.range(0))).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(FromCodePage(bytes, CP_UTF8));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

#define PAGE_SIZES Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)
BENCHMARK(SplitThenCut)->PAGE_SIZES;
BENCHMARK(CutConsumeWalk)->PAGE_SIZES;
BENCHMARK(UnescapeUnicodePage)->PAGE_SIZES;
BENCHMARK(DecodeHtmlEntitiesPage)->PAGE_SIZES;
BENCHMARK(FromCodePageGbk)->PAGE_SIZES;
BENCHMARK(FromCodePageUtf8)->PAGE_SIZES;

BENCHMARK_MAIN();
