#pragma once

// A small writer for the one JSON object the command line prints, keeping
// its keys in the order the contract lists them.

#include <QString>

class JsonWriter
{
public:
    void BeginObject(const char *key = nullptr);
    void EndObject();
    void BeginArray(const char *key);
    void EndArray();
    void Value(const char *key, const QString &text);
    void Value(const char *key, qint64 number);
    void Bool(const char *key, bool flag);
    void Null(const char *key);
    // An array element (key nullptr) or member.
    void String(const QString &text) { Value(nullptr, text); }

    const QString &Text() const { return m_text; }

    static QString Quoted(const QString &text);

private:
    void Key(const char *key);

    QString m_text;
    bool m_needComma = false;
};
