/*
 * Keeps the program's texts in one table sorted by id and finds them by binary search. LoadString
 * and HasString both go through FindEntry. GetDocStringField cuts one newline-separated field out
 * of the IDR_MAINFRAME text. An entry can cover a run of ids, so every recent-file command from
 * ID_FILE_MRU_FILE1 to ID_FILE_MRU_LAST shares one prompt.
 */
#include "res/Resources.h"

#include "res/Resource.h"

#include <algorithm>
#include <iterator>

namespace {

// Ids firstId to lastId inclusive share one text; a single id has firstId equal to lastId.
struct StringEntry {
    int firstId;
    int lastId; // one text may serve a run of ids
    const char* text;
};

// Sorted by id.
const StringEntry kStrings[] = {
    {IDP_OLE_INIT_FAILED, IDP_OLE_INIT_FAILED,
        "OLE の初期化に失敗しました。 OLE ﾗｲﾌﾞﾗﾘのﾊﾞｰｼﾞｮﾝが正しいことを確認してください。"},
    {IDR_MAINFRAME, IDR_MAINFRAME,
        "Gridwick\n\nGridwick\nGridwick ﾌｧｲﾙ (*.gwk)\n.gwk\nGridwick.Document\nGridwick Document"},
    // en: "The pattern of %1 is for a grid that wraps, %2 (%3). Gridwick's board does not wrap at its
    // edges: the cells are opened, and what reaches an edge runs differently."
    {IDS_PATTERN_GRID_WRAPS, IDS_PATTERN_GRID_WRAPS,
        "%1 のﾊﾟﾀｰﾝは端のつながった盤面、%2 (%3) のものです。Gridwick の盤面は端でつながっていません。"
        "ｾﾙはそのまま開きますが、端に届いたところからは違う動きになります。"},
    // en: "a torus"
    {IDS_PATTERN_GRID_TORUS, IDS_PATTERN_GRID_TORUS, "ﾄｰﾗｽ"},
    // en: "a Klein bottle"
    {IDS_PATTERN_GRID_KLEIN_BOTTLE, IDS_PATTERN_GRID_KLEIN_BOTTLE, "ｸﾗｲﾝの壺"},
    // en: "a cross-surface"
    {IDS_PATTERN_GRID_CROSS_SURFACE, IDS_PATTERN_GRID_CROSS_SURFACE, "ｸﾛｽｻｰﾌｪｽ"},
    // en: "a sphere"
    {IDS_PATTERN_GRID_SPHERE, IDS_PATTERN_GRID_SPHERE, "球面"},
    // en: "Compressed patterns (*.rle.gz *.cells.gz *.lif.gz *.life.gz)"
    {IDS_PATTERN_GZIP_TYPE, IDS_PATTERN_GZIP_TYPE,
        "圧縮されたﾊﾟﾀｰﾝ (*.rle.gz *.cells.gz *.lif.gz *.life.gz)"},
    {static_cast<int>(ID_VIEW_DISPLAY_SETTINGS), static_cast<int>(ID_VIEW_DISPLAY_SETTINGS),
        "表示に関する設定を行う\n表示の設定"},
    {static_cast<int>(ID_RUN_AUTO_START), static_cast<int>(ID_RUN_AUTO_START),
        "世代を自動的に進める\n自動更新開始"},
    {static_cast<int>(ID_RUN_AUTO_STOP), static_cast<int>(ID_RUN_AUTO_STOP),
        "世代の自動的な更新を停止する\n自動更新停止"},
    {static_cast<int>(ID_RUN_STEP), static_cast<int>(ID_RUN_STEP), "世代を1世代進める\n1世代進める"},
    {AFX_IDS_APP_TITLE, AFX_IDS_APP_TITLE, "Gridwick"},
    {AFX_IDS_IDLEMESSAGE, AFX_IDS_IDLEMESSAGE, "ﾚﾃﾞｨ"},
    {static_cast<int>(ID_FILE_NEW), static_cast<int>(ID_FILE_NEW), "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {static_cast<int>(ID_FILE_OPEN), static_cast<int>(ID_FILE_OPEN), "既存のﾌｧｲﾙを開く\n開く"},
    {static_cast<int>(ID_FILE_SAVE), static_cast<int>(ID_FILE_SAVE), "作業中のﾌｧｲﾙを上書きして保存\n保存"},
    {static_cast<int>(ID_FILE_SAVE_AS), static_cast<int>(ID_FILE_SAVE_AS),
        "作業中のﾌｧｲﾙを新しい名前で保存\n名前をつけて保存"},
    {static_cast<int>(ID_FILE_PRINT_SETUP), static_cast<int>(ID_FILE_PRINT_SETUP),
        "ﾌﾟﾘﾝﾀ/印刷ｵﾌﾟｼｮﾝの変更\n印刷設定"},
    {static_cast<int>(ID_FILE_PRINT), static_cast<int>(ID_FILE_PRINT), "作業中のﾌｧｲﾙを印刷\n印刷"},
    {static_cast<int>(ID_FILE_PRINT_PREVIEW), static_cast<int>(ID_FILE_PRINT_PREVIEW),
        "印刷ｲﾒｰｼﾞを表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
    {static_cast<int>(ID_FILE_MRU_FILE1), static_cast<int>(ID_FILE_MRU_LAST), "指定のﾌｧｲﾙを開く"},
    {static_cast<int>(ID_APP_ABOUT), static_cast<int>(ID_APP_ABOUT),
        "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {static_cast<int>(ID_APP_EXIT), static_cast<int>(ID_APP_EXIT),
        "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
    {static_cast<int>(ID_INDICATOR_CAPS), static_cast<int>(ID_INDICATOR_CAPS), "CAP"},
    {static_cast<int>(ID_INDICATOR_NUM), static_cast<int>(ID_INDICATOR_NUM), "NUM"},
    {static_cast<int>(ID_INDICATOR_SCRL), static_cast<int>(ID_INDICATOR_SCRL), "SCRL"},
    {static_cast<int>(ID_INDICATOR_KANA), static_cast<int>(ID_INDICATOR_KANA), "ｶﾅ"},
    {static_cast<int>(ID_VIEW_TOOLBAR), static_cast<int>(ID_VIEW_TOOLBAR),
        "ﾂｰﾙ ﾊﾞｰの 表示/非表示\nﾂｰﾙ ﾊﾞｰの表示切り替え"},
    {static_cast<int>(ID_VIEW_STATUS_BAR), static_cast<int>(ID_VIEW_STATUS_BAR),
        "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示切り替え"},
    {AFX_IDS_UNREGISTERED, AFX_IDS_UNREGISTERED,
        "ｼｽﾃﾑ ﾚｼﾞｽﾄﾘ ｴﾝﾄﾘは削除されています。また、INI ﾌｧｲﾙがある場合は、INI ﾌｧｲﾙも削除されました。"},
};

const StringEntry* FindEntry(int id)
{
    // lower_bound finds the first entry whose lastId is not below id. This needs the table
    // ascending, with runs that do not overlap, or an entry can be passed over. For
    // ID_FILE_MRU_FILE1 + 2 it lands on the recent-file run.
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
        [](const StringEntry& entry, int wanted) { return entry.lastId < wanted; });
    // Past the end, or id lies in the gap before that entry's run: not found.
    if (it == std::end(kStrings) || id < it->firstId)
        return nullptr;
    return &*it;
}

} // namespace

std::string LoadString(int id)
{
    const StringEntry* entry = FindEntry(id);
    // An unknown id gives an empty string; HasString is the way to tell absence from an empty
    // text.
    return entry != nullptr ? entry->text : std::string();
}

bool HasString(int id)
{
    return FindEntry(id) != nullptr;
}

std::string GetDocStringField(int index)
{
    // The loop skips index newlines. For "A\n\nB", index 0 gives "A", 1 gives the empty field, 2
    // gives "B", and 3 gives empty because there is no third newline. A negative index gives field
    // 0.
    const std::string doc = LoadString(IDR_MAINFRAME);
    std::size_t start = 0;
    for (int field = 0; field < index; ++field) {
        start = doc.find('\n', start);
        if (start == std::string::npos)
            return {};
        // Step past the newline so start points at the first character of the next field.
        ++start;
    }
    const std::size_t end = doc.find('\n', start);
    // The last field has no newline after it, so it runs to the end of the string.
    return doc.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
