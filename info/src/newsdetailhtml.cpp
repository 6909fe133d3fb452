// The texts of the news story page.
#include "info/newsdetailhtml.h"

#include "win32/encoding.h"

#include <string_view>

// Builds the HTML texts of a story page and reads back what its links say. Colours and font become
// a style sheet, a comma-separated symbol text becomes a row of links, and both go with the
// article into one page. The link texts have the form name(code), and the code is later cut out of
// such a text by its last pair of brackets, so both ends must change together. The functions keep
// no state between calls.
CString NewsHtmlColour(COLORREF colour) {
    CString out;
    // A COLORREF holds red in its lowest byte while HTML wants it first, so the bytes are put in
    // reverse: RGB(255, 128, 0) gives ff8000.
    out.Format("%06x", (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
    return out;
}

// One pass over the source, so the ampersands of the entities added here are not escaped again.
// Bytes of multi-byte UTF-8 characters match no case and pass through unchanged.
CString NewsHtmlEscape(const CString& text) {
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c; break;
        }
    }
    return out;
}

CString BuildNewsStyleSheet(COLORREF background, COLORREF text, COLORREF link, const CString& face, int size) {
    const CString back = NewsHtmlColour(background), ink = NewsHtmlColour(text), anchor = NewsHtmlColour(link);
    // The face is the pane's font name; quotes and braces would end the rule.
    CString safeFace = face;
    safeFace.Remove('"');
    safeFace.Remove('\'');
    safeFace.Remove('{');
    safeFace.Remove('}');
    safeFace.Remove(';');
    safeFace.Remove('<');
    safeFace.Remove('>');
    CString body, table, links;
    body.Format("BODY{BACKGROUND:#%s;COLOR:#%s;FONT-FAMILY:%s;FONT-SIZE:%dpx;FONT-WEIGHT:normal;LINE-HEIGHT: 140%%;}\n",
                back.GetString(), ink.GetString(), safeFace.GetString(), size);
    table.Format("TABLE{BACKGROUND:#%s;COLOR:#%s;FONT-FAMILY:%s;FONT-SIZE:%dpx;FONT-WEIGHT:normal;LINE-HEIGHT: 140%%;}\n",
                 back.GetString(), ink.GetString(), safeFace.GetString(), size);
    links.Format("A:link{COLOR: #%s;TEXT-DECORATION: none;}\n"
                 "A:visited{COLOR: #%s;TEXT-DECORATION: none;}\n"
                 "A:hover{COLOR: #%s;TEXT-DECORATION: underline;}\n"
                 "A:active{COLOR: #%s;TEXT-DECORATION: none;}\n",
                 anchor.GetString(), anchor.GetString(), anchor.GetString(), anchor.GetString());
    return "<STYLE type=\"text/css\"><!--\n" + body + table + links + "--></STYLE>\n";
}

CString BuildNewsRelatedLinks(const CString& symbolsText, const CString& caption, const NewsSymbolNamer& namer) {
    CString out;
    int start = 0;
    // The text "A, ,B" gives the pieces A, a blank and B. The blank is skipped, and after B start
    // is one past the length, which ends the loop.
    while (start <= symbolsText.GetLength()) {
        int end = symbolsText.Find(',', start);
        if (end == -1) end = symbolsText.GetLength();
        CString id = symbolsText.Mid(start, end - start);
        start = end + 1;
        id.Trim();
        if (id.IsEmpty()) continue;
        CString name;
        if (!namer.name || !namer.name(id, name)) continue;
        name.Trim();
        const CString code = namer.shownCode ? namer.shownCode(id) : id;
        CString caption1;
        caption1.Format("%s(%s)", name.GetString(), code.GetString());
        out += "<a href=TarvelEvent>" + NewsHtmlEscape(caption1) + "</a> ";
    }
    if (!out.IsEmpty()) out = caption + out;
    return out;
}

// A null article gives a page with a head alone; a blank one is replaced by the escaped empty
// text. Links and article are HTML already and go in as they are.
CString BuildNewsArticlePage(const CString& styleSheet, const CString& links, const CString* article,
                             const CString& emptyText) {
    CString page;
    if (!article) {
        page.Format("<html><head>%s</head></html>", styleSheet.GetString());
        return page;
    }
    CString text = *article;
    text.Trim();
    if (text.IsEmpty() || text == "<P>&nbsp;</P>") text = NewsHtmlEscape(emptyText);
    // A text that does not open with a paragraph gets one after the links.
    const bool wrap = !links.IsEmpty() && text.Find("<P>") != 0;
    if (text.Find("<DIV id=z-vmn>") == -1) {
        if (wrap)
            page.Format("<html><head>%s</head><body>%s <P>%s</P></body></html>", styleSheet.GetString(), links.GetString(),
                        text.GetString());
        else
            page.Format("<html><head>%s</head><body>%s %s</body></html>", styleSheet.GetString(), links.GetString(),
                        text.GetString());
    } else {
        // Such an article brings its own look.
        if (wrap)
            page.Format("<html><head></head><body>%s <P>%s</P></body></html>", links.GetString(), text.GetString());
        else
            page.Format("<html><head></head><body>%s %s</body></html>", links.GetString(), text.GetString());
    }
    return page;
}

CString NewsLinkCode(const CString& linkText) {
    CString text = linkText;
    text.Trim();
    const int close = text.ReverseFind(')');
    const int open = text.ReverseFind('(');
    // The last brackets must close the text and hold something: "Name(X)(2330)" gives 2330, while
    // "2330" and "Name()" come back whole.
    if (close == text.GetLength() - 1 && open >= 0 && open < close - 1) {
        CString code = text.Mid(open + 1, close - open - 1);
        code.Trim();
        if (!code.IsEmpty()) return code;
    }
    return text;
}

// Counts characters but cuts by bytes, so a UTF-8 character is not split: two characters of three
// bytes each give 6 bytes. A count of zero or less gives an empty text.
CString NewsLeftCharacters(const CString& text, int count) {
    const std::string_view utf8(text.GetString(), static_cast<size_t>(text.GetLength()));
    size_t bytes = 0;
    for (int chars = 0; bytes < utf8.size() && chars < count; ++chars) bytes += win32::Utf8SeqLen(utf8, bytes);
    return text.Left(static_cast<int>(bytes));
}
