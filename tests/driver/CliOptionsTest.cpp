// The command line's arguments, album selections, JSON texts and the
// terminal front end's handling of a list's own download.

#include "cli/CliOptions.h"
#include "cli/JsonWriter.h"
#include "cli/TerminalText.h"
#include "cli/TerminalUi.h"
#include "core/VantrelCore.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include "DriverTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Splits at spaces and drops empty parts, so "" gives an empty argument list and no argument made
// here can be empty or contain a space. Cases that need such an argument build the list by hand.
QStringList Args(const char *line)
{
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

TEST(CliOptions, AcceptedCommandLines)
{
    CliOptions o;
    QString error;
    ASSERT_TRUE(ParseCliArguments(Args("--workdir /w --connect-to ::127.0.0.1:81 list --site shop --json http://x"), o, error))
        << error.toStdString();
    EXPECT_EQ(o.command, CliCommand::List);
    EXPECT_EQ(o.workDir, QStringLiteral("/w"));
    EXPECT_EQ(o.connectTo, QStringList{QStringLiteral("::127.0.0.1:81")});
    EXPECT_EQ(o.site, 11);
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.input, QStringLiteral("http://x"));
    EXPECT_FALSE(o.sleepRequest);

    // Pacing for every host of the run, a fixed pause or a range.
    ASSERT_TRUE(ParseCliArguments(Args("--sleep-request 0.5 list 1"), o, error)) << error.toStdString();
    EXPECT_EQ(o.sleepRequest, (Pacing{500, 500}));
    ASSERT_TRUE(ParseCliArguments(Args("get-list l.txt --save /s --sleep-request 0.2-1.5"), o, error));
    EXPECT_EQ(o.sleepRequest, (Pacing{200, 1500}));

    // A list asks the readers' questions too.
    ASSERT_TRUE(ParseCliArguments(Args("list --no 12345"), o, error)) << error.toStdString();
    EXPECT_EQ(o.answer, false);

    ASSERT_TRUE(ParseCliArguments(Args("download --qq=2 --albums 1,3-5 --save /s --yes --site 56 someone"), o, error));
    EXPECT_EQ(o.command, CliCommand::Download);
    EXPECT_EQ(o.qqSub, 2);
    EXPECT_EQ(o.site, 5); // "56" is a short name, not an index
    EXPECT_EQ(o.albums, QStringLiteral("1,3-5"));
    EXPECT_EQ(o.saveDir, QStringLiteral("/s"));
    EXPECT_EQ(o.answer, true);

    ASSERT_TRUE(ParseCliArguments(Args("get-list l.txt --save /s --threads 15 --timeout 10 --min-size 0 --max-size 9"), o, error));
    EXPECT_EQ(o.command, CliCommand::GetList);
    EXPECT_EQ(o.listFile, QStringLiteral("l.txt"));
    EXPECT_EQ(o.threads, 15);
    EXPECT_EQ(o.maxSizeK, 9);

    // An input that looks like an option, after "--"; an empty input.
    ASSERT_TRUE(ParseCliArguments({QStringLiteral("list"), QStringLiteral("--"), QStringLiteral("--odd")}, o, error));
    EXPECT_EQ(o.input, QStringLiteral("--odd"));
    ASSERT_TRUE(ParseCliArguments({QStringLiteral("list"), QString()}, o, error));
    EXPECT_EQ(o.input, QString());

    ASSERT_TRUE(ParseCliArguments(Args("--workdir /w sites --json"), o, error)) << error.toStdString();
    EXPECT_EQ(o.command, CliCommand::Sites);
    EXPECT_TRUE(o.json);

    // download's own parameters are kept as typed, for the dialog's check.
    ASSERT_TRUE(ParseCliArguments(Args("download --threads 15 --timeout=x --min-size 2 1"), o, error)) << error.toStdString();
    EXPECT_EQ(o.runDownSet.threads, QStringLiteral("15"));
    EXPECT_EQ(o.runDownSet.timeout, QStringLiteral("x"));
    EXPECT_EQ(o.runDownSet.minSize, QStringLiteral("2"));
    EXPECT_FALSE(o.runDownSet.maxSize);
    EXPECT_FALSE(o.threads);

    // settings: the assignments of --set and the operands after it.
    ASSERT_TRUE(ParseCliArguments(Args("--workdir /w settings --site yupoo --set threads=3 prefix=a=b --set fix-order=on"),
                                  o, error))
        << error.toStdString();
    EXPECT_EQ(o.command, CliCommand::Settings);
    EXPECT_EQ(o.site, 7);
    EXPECT_EQ(o.assignments, QStringList({QStringLiteral("threads=3"), QStringLiteral("prefix=a=b"),
                                          QStringLiteral("fix-order=on")}));
    ASSERT_TRUE(ParseCliArguments(Args("settings --json"), o, error));
    EXPECT_FALSE(o.site);
    EXPECT_FALSE(o.setGiven);
    ASSERT_TRUE(ParseCliArguments(Args("settings --help"), o, error));
    EXPECT_EQ(o.command, CliCommand::Help);
    EXPECT_EQ(o.helpFor, CliCommand::Settings);

    ASSERT_TRUE(ParseCliArguments(Args("--version"), o, error));
    EXPECT_EQ(o.command, CliCommand::Version);
    ASSERT_TRUE(ParseCliArguments(Args("list --help"), o, error));
    EXPECT_EQ(o.command, CliCommand::Help);
}

TEST(CliOptions, UsageErrors)
{
    const char *lines[] = {
        "",
        "fetch 1",
        "list",
        "list a b",
        "list --site 20 1",
        "list --site nope 1",
        "list --qq 3 1",
        "list --albums 1 1",          // download only
        "list --yes --no 1",
        "download --yes --no 1",
        "download --albums 0 1",
        "download --albums 3-2 1",
        "download --albums x 1",
        "download --save",
        "download --json=1 1",
        "--connect-to nonsense list 1",
        "--sleep-request fast list 1",
        "--sleep-request 2-1 list 1",
        "list --sleep-request 1",
        "get-list l.txt",
        "get-list --save /s",
        "get-list l.txt --save /s --threads 16",
        "get-list l.txt --save /s --min-size 9 --max-size 3",
        "get-list l.txt --save /s --site 1",
        "list --unknown 1",
        "sites qzone",
        "sites --site 1",
        "list --threads 5 1",         // download and get-list only
        "settings threads=5",         // assignments only after --set
        "settings --set threads=5",   // settings are per site
        "settings --site 1 --set",
        "settings --site 1 --albums 1",
        "settings --site 1 --threads 5",
        "settings --site 1 --json threads=5 --set a=1",
    };
    for (const char *line : lines) {
        CliOptions o;
        QString error;
        EXPECT_FALSE(ParseCliArguments(Args(line), o, error)) << line;
        EXPECT_FALSE(error.isEmpty()) << line;
    }
}

TEST(CliOptions, AlbumSelectionInListOrder)
{
    QString error;
    // Albums are counted from 1 in the text and from 0 in the result. For an empty list "all"
    // succeeds with no indexes, which differs from the refusals below.
    EXPECT_EQ(ParseAlbumSelection(QStringLiteral("all"), 3, error), QList<int>({0, 1, 2}));
    EXPECT_EQ(ParseAlbumSelection(QStringLiteral("all"), 0, error), QList<int>());
    // The parts name albums 4, 5, 1, 2 and 1 again; the result is sorted and the repeated 1
    // appears once, giving 0, 1, 3, 4.
    EXPECT_EQ(ParseAlbumSelection(QStringLiteral("4-5,1,2,1"), 5, error), QList<int>({0, 1, 3, 4}));
    EXPECT_EQ(ParseAlbumSelection(QStringLiteral(" 2 , 3 "), 3, error), QList<int>({1, 2}));
    EXPECT_FALSE(ParseAlbumSelection(QStringLiteral("1-6"), 5, error));
    // The message names the number that is out of range, here 6 with five albums.
    EXPECT_TRUE(error.contains(QStringLiteral("6")));
    EXPECT_FALSE(ParseAlbumSelection(QStringLiteral("1,,2"), 5, error));
    // A huge range is refused before anything is expanded.
    EXPECT_FALSE(ParseAlbumSelection(QStringLiteral("1-2000000000"), 5, error));
}

TEST(CliOptions, JsonStringsAreEscaped)
{
    EXPECT_EQ(JsonWriter::Quoted(QStringLiteral("a\"b\\c\r\n\t\x01相册")), QStringLiteral("\"a\\\"b\\\\c\\r\\n\\t\\u0001相册\""));
    // The caller never writes a comma: the writer sets them between members and elements, also
    // after a nested array closes. Members keep the order of the calls.
    JsonWriter json;
    json.BeginObject();
    json.Value("n", 3);
    json.BeginArray("a");
    json.String(QStringLiteral("x"));
    json.String(QStringLiteral("y"));
    json.EndArray();
    json.BeginArray("o");
    json.BeginObject();
    json.Value("k", QStringLiteral("v"));
    json.EndObject();
    json.EndArray();
    json.EndObject();
    EXPECT_EQ(json.Text(), QStringLiteral("{\"n\":3,\"a\":[\"x\",\"y\"],\"o\":[{\"k\":\"v\"}]}"));
}

// Texts from a site are shown, never obeyed: no escape sequence or other
// control character reaches the terminal; line breaks and tabs stay.
TEST(TerminalText, ControlsAreShownAsQuestionMarks)
{
    EXPECT_EQ(TerminalText(u"\u001b]0;title\u0007\u001b[2Jtext"), QStringLiteral("?]0;title??[2Jtext"));
    EXPECT_EQ(TerminalText(u"a\u007fb\u0085c\u009bd\re"), QStringLiteral("a?b?c?d?e"));
    EXPECT_EQ(TerminalText(u"line\nnext\tcell 相册"), QStringLiteral("line\nnext\tcell 相册"));
}

// The command line downloads only on its download command: the download a
// list would start by itself (one shop item, one board) is declined by the
// core's terminal front end without a thread, a folder or a message, and only
// "list" says so; a front end that allows it gets the download.
TEST(TerminalUi, DeclinesTheListsOwnDownload)
{
    class NoPages : public IPageSource
    {
    public:
        std::optional<QString> Fetch(const QString &, const PageOptions &) override { return std::nullopt; }
    };
    const auto startOwnDownload = [](const std::shared_ptr<IVantrelUi> &ui, const QString &dir) {
        auto core = CVantrelCore::Create(ui, dir);
        core->SetPageSource(std::make_shared<NoPages>());
        core->m_bReady = 1;
        core->m_strSavePath.set(dir + QStringLiteral("/save"));
        ST_PERLISTRECORD album;
        album.strName = QStringLiteral("one item");
        core->AddPerListRecordAndShow(album);
        const bool started = core->StartListsOwnDownload();
        EXPECT_TRUE(core->WaitIdle(30000));
        return started;
    };

    for (const bool listOnly : {true, false}) {
        QTemporaryDir dir;
        TerminalUi::Settings settings{std::nullopt, false, false, listOnly};
        auto ui = std::make_shared<TerminalUi>(settings);
        EXPECT_FALSE(startOwnDownload(ui, dir.path())) << listOnly;
        EXPECT_TRUE(ui->Messages().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("save"))));
    }

    QTemporaryDir dir;
    auto scripted = std::make_shared<ScriptedUi>();
    EXPECT_TRUE(startOwnDownload(scripted, dir.path()));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("save"))).isDir());
}
