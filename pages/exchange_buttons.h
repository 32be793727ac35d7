// The exchange buttons: "書き出し" and "読み込み" on the favorites page, "書き出し" on the
// user point page. They write the page's points to a file on the PC, or add a file's points
// to the selected favorites folder after showing what will be added and what not.
#pragma once

class TFNaviEdit;

namespace pages {

void InstallExchangeButtons(TFNaviEdit& window);

}  // namespace pages
