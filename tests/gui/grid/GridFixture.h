#pragma once

// A grid on a real core in a temporary settings folder, with the message
// boxes and the file dialog answered by the test.

#include "core/VantrelCore.h"
#include "grid/MyGridCtrl.h"
#include "support/ScriptedUi.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class TestGrid : public CMyGridCtrl
{
public:
    QStringList messages;
    QStringList questions;
    QList<bool> answers; // consumed in order; then No
    QString csvPath;

protected:
    void ShowMessage(const QString &text, const QString &) override { messages << text; }
    bool AskYesNo(const QString &text, const QString &caption) override
    {
        questions << caption + QLatin1Char('|') + text;
        return !answers.isEmpty() && answers.takeFirst();
    }
    QString AskCsvPath() override { return csvPath; }
};

class GridTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds an album to the core's list and shows it, as the list thread does.
    int AddAlbum(const QString &name, const QString &coverUrl = {}, int count = -1, quint32 flags = 0);
    // Adds albums "Album 1" .. "Album n".
    void AddAlbums(int n);
    // The grid's switch, waiting for the thumbnail thread to end.
    bool SwitchAndWait(bool thumbnails);
    QStringList RowTexts(int row) const;

    QTemporaryDir m_dir;
    std::shared_ptr<ScriptedUi> m_ui;
    std::shared_ptr<CVantrelCore> m_core;
    std::unique_ptr<TestGrid> m_grid;
};

// Runs the event loop until done() holds or timeoutMs passed; returns done().
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 10000);
