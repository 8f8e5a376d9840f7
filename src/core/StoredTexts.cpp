#include "core/StoredTexts.h"
// Placeholder until the cipher lands.
QString StoredCipherText(StoredText) { return {}; }
QString Deciphered(StoredText) { return {}; }
