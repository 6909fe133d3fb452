#pragma once
// The texts of a news story page: the style sheet from the pane's colours and
// font, the related-symbol links and the page around the article.
#include "win32/cstring.h"
#include "win32/types.h"

#include <functional>

// A colour as the page writes it: six hex digits, red first ("ff0000").
CString NewsHtmlColour(COLORREF colour);

// Text made safe inside an HTML element or a quoted attribute.
CString NewsHtmlEscape(const CString& text);

// The style sheet of the story page: background, text and link colours, the
// font's face and pixel size.
CString BuildNewsStyleSheet(COLORREF background, COLORREF text, COLORREF link, const CString& face, int size);

// How a related symbol is shown: its name (FALSE when the symbol table does
// not know the id) and the code the link shows (the bare code on the code's
// default exchange, else the whole id).
struct NewsSymbolNamer {
    std::function<BOOL(const CString& id, CString& name)> name;
    std::function<CString(const CString& id)> shownCode;
};

// The links of a headline's related symbols ("id,id,..."): "name(code)" in
// a TarvelEvent link each, after `caption`; empty when no symbol is known.
CString BuildNewsRelatedLinks(const CString& symbolsText, const CString& caption, const NewsSymbolNamer& namer);

// The page of an article. `article` is the fetched text, or null when there
// is none (no list, or the fetch failed): the page is then the style sheet
// alone. An empty article, or one that is only an empty paragraph, shows
// `emptyText`. The article is used as the service gives it.
CString BuildNewsArticlePage(const CString& styleSheet, const CString& links, const CString* article,
                             const CString& emptyText);

// At most `count` characters of a UTF-8 text, never cutting a character.
CString NewsLeftCharacters(const CString& text, int count);

// The symbol code of a link's text "name(code)"; the text itself when it
// holds no parenthesised code.
CString NewsLinkCode(const CString& linkText);
