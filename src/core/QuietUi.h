#pragma once

// A front end for programs without a window (benchmarks, fuzzers): it shows
// nothing, answers every question No, opens nothing and ticks no album.
// Such a program overrides only what it watches.

#include "core/VantrelUi.h"

class CQuietUi : public IVantrelUi
{
public:
    void Message(const QString &, const QString &) override {}
    bool AskYesNo(const QString &, const QString &) override { return false; }
    void OpenLoginBrowser(const QString &) override {}
    bool ResolveBlock(const QString &) override { return false; }
    void LogLine(const QString &) override {}
    void SetText(int, const QString &) override {}
    void Enable(std::initializer_list<int>, bool) override {}
    void SetVisible(int, bool) override {}
    void SetChecked(int, bool) override {}
    void ClearAlbums() override {}
    void ShowAlbum(int, const ST_PERLISTRECORD &) override {}
    void RefreshAlbums() override {}
    QList<int> SelectedAlbums() override { return {}; }
    void SelectAll() override {}
    void HistoryAdded(int, const QString &) override {}
    void OpenFolder(const QString &) override {}
    void PoolFinished(int, int) override {}
};
