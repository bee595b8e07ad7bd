#include "uninstall/Notice.h"

void BuildNoticeText(std::string& text)
{
    static const char* const kCrLf = "\r\n";
    text += "------------ Uninstaller for Gridwick ------------";
    text += kCrLf;
    text += kCrLf;
    text += "Gridwick.exeで使用したレジストリデータを削除します。";
    text += kCrLf;
    text += kCrLf;
    text += "再度Gridwick.exeを実行すればレジストリデータは自動的に";
    text += kCrLf;
    text += "再構築されますので、気兼ね無く削除してください(^^)";
    text += kCrLf;
    text += "このプログラムは初期リリースのGridwick.exeを含め";
    text += kCrLf;
    text += "全てのGridwick.exeをサポートしています。";
    text += kCrLf;
    text += kCrLf;
    text += "「OKボタン」を押すと削除を実行します。";
}
