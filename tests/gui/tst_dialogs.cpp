// The two settings dialogs: the parameter check of the download-parameters
// dialog and the 38-character texts and radio buttons of the file-name dialog.

#include "DlgDownSet.h"
#include "DlgSaveSet.h"
#include "GuiTestUtil.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Finds the button by its object name anywhere below the dialog. findChild() returns null when no
// child has that name, and the callers click the result directly, so the name must stay in step
// with the dialogs.
QPushButton *OkButton(QDialog &dialog)
{
    return dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
}

} // namespace

TEST(DlgDownSet, RefusesOutOfRangeValuesAndStaysOpen)
{
    // The rows stand on both sides of the limits: 0 and 16 threads are refused while 1 and 15
    // pass, and a time-out of 9 is refused while 10 passes. A size of 0 is valid in both size
    // edits.
    const struct {
        const char *min, *max, *threads, *timeout;
        bool accepted;
    } cases[] = {
        {"0", "0", "0", "30", false},   {"0", "0", "16", "30", false}, {"0", "0", "5", "9", false},
        {"0", "0", "15", "10", true},   {"20", "4096", "1", "120", true},
        // Read as signed and stored as 16 bits: -1 is 65535, so a time-out
        // of -1 passes while threads of -1 do not.
        {"-1", "0", "3", "-1", true},   {"0", "0", "-1", "30", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.threads) + "/" + c.timeout);
        // A new dialog for each row, so a refused row leaves nothing behind for the next. The
        // third value is the 5 that the thread edit must show at once.
        const DownSet before{1, 2, 5, 30};
        CDlgDownSet dialog(before);
        EXPECT_EQ(dialog.ThreadsEdit()->text(), QStringLiteral("5"));
        dialog.show();
        dialog.MinSizeEdit()->setText(QLatin1String(c.min));
        dialog.MaxSizeEdit()->setText(QLatin1String(c.max));
        dialog.ThreadsEdit()->setText(QLatin1String(c.threads));
        dialog.TimeoutEdit()->setText(QLatin1String(c.timeout));

        // Created before the click, because the check runs inside click() and the message it
        // raises has to be recorded by the time click() returns.
        DialogAnswerer answerer;
        OkButton(dialog)->click();
        if (c.accepted) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(answerer.Texts().isEmpty());
            const DownSet got = dialog.Result();
            EXPECT_EQ(got.nMinSizeK, quint16(QByteArray(c.min).toInt()));
            EXPECT_EQ(got.nMaxSizeK, quint16(QByteArray(c.max).toInt()));
            EXPECT_EQ(got.nThreads, quint16(QByteArray(c.threads).toInt()));
            EXPECT_EQ(got.nTimeout, quint16(QByteArray(c.timeout).toInt()));
        } else {
            EXPECT_EQ(answerer.Texts(), QStringList{QStringLiteral("参数错误")});
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            // Refused input must not leak into the result: with 9 typed as the time-out, Result()
            // still gives the 30 it was built with.
            EXPECT_EQ(dialog.Result().nThreads, before.nThreads);
            EXPECT_EQ(dialog.Result().nTimeout, before.nTimeout);
        }
    }
}

TEST(DlgSaveSet, CutsTextsTo38AndStoresTheRadioChoices)
{
    SaveSet set;
    set.szPrefix = QStringLiteral("?2) ");
    set.szDirSuffix = QStringLiteral("_dir");
    set.wOptions = 0x82;
    set.byNameSource = 1;
    set.byDirMode = 1;
    CDlgSaveSet dialog(set);
    EXPECT_EQ(dialog.Edit(CDlgSaveSet::Field::Prefix)->text(), QStringLiteral("?2) "));
    EXPECT_EQ(dialog.Edit(CDlgSaveSet::Field::DirSuffix)->text(), QStringLiteral("_dir"));
    EXPECT_EQ(dialog.NameSourceGroup()->checkedId(), 1);
    EXPECT_EQ(dialog.DirModeGroup()->checkedId(), 1);

    dialog.show();
    // Both sides of the limit: 38 characters come back whole, 45 lose their last 7. Each of these
    // characters is one QChar but three bytes in UTF-8, so a limit counted in bytes would fail
    // here.
    const QString exact(38, u'前');
    const QString longer = QStringLiteral("后").repeated(45);
    dialog.Edit(CDlgSaveSet::Field::Prefix)->setText(exact);
    dialog.Edit(CDlgSaveSet::Field::Suffix)->setText(longer);
    dialog.Edit(CDlgSaveSet::Field::ReplaceFrom)->setText(QStringLiteral("from"));
    dialog.Edit(CDlgSaveSet::Field::ReplaceTo)->setText(QStringLiteral("to"));
    dialog.Edit(CDlgSaveSet::Field::DirPrefix)->setText(QStringLiteral("?9_"));
    // Both groups start on 1 and move to different ids, 2 and 0, so a swap of the two stored
    // fields would show.
    dialog.NameSourceGroup()->button(2)->click();
    dialog.DirModeGroup()->button(0)->click();
    OkButton(dialog)->click();

    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const SaveSet got = dialog.Result();
    EXPECT_EQ(got.szPrefix, exact);
    EXPECT_EQ(got.szSuffix, longer.left(38));
    EXPECT_EQ(got.szReplaceFrom, QStringLiteral("from"));
    EXPECT_EQ(got.szReplaceTo, QStringLiteral("to"));
    EXPECT_EQ(got.szDirPrefix, QStringLiteral("?9_"));
    EXPECT_EQ(got.szDirSuffix, QStringLiteral("_dir"));
    EXPECT_EQ(got.byNameSource, 2);
    EXPECT_EQ(got.byDirMode, 0);
    EXPECT_EQ(got.wOptions, 0x82); // the menu's, not the dialog's
}

TEST(DlgSaveSet, HelpLinkShowsTheNamingHelp)
{
    CDlgSaveSet dialog(SaveSet{});
    dialog.show();
    DialogAnswerer answerer;
    auto *link = dialog.findChild<QLabel *>(QStringLiteral("helpLink"));
    ASSERT_NE(link, nullptr);
    // Emitted by hand, so the test needs no mouse position inside the label's text.
    emit link->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(answerer.Texts().size(), 1);
    EXPECT_EQ(answerer.Texts().first(), SaveSetHelpText());
    EXPECT_TRUE(answerer.Texts().first().startsWith(QStringLiteral("设置前后缀")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}
