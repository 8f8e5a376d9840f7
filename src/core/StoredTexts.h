#pragma once

// The texts the program keeps enciphered (text cipher with the fixed key) and
// deciphers just before it shows or uses them.

#include <QString>

enum class StoredText {
    MissingAddress, // the input is empty or not an address where one is needed
    JdAddress,      // the JD site needs an item address
    HuabanBoard,    // the Huaban site needs a board address; '^' marks line breaks
    NoAlbumChosen,  // "下载" with no album selected
    ShopNotice,     // Taobao/Tmall reader's notice
    Notice1688,     // 1688 reader's notice
    SplashText,     // drawn on the splash window
    UpdateNotice,   // a newer version exists
    VersionPrefix,  // the start of the version status line
    NoticeLine,     // the notice line of the main window
};

// The enciphered form as stored.
QString StoredCipherText(StoredText which);
// The deciphered text (for HuabanBoard with the '^' still in it).
QString Deciphered(StoredText which);
