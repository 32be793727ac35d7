/*
 * Hands the main window to each page's installer and to the exchange buttons' installer, so each
 * plugs its handlers into the window.
 */
#include "pages/install_pages.h"

#include "pages/destination_page.h"
#include "pages/exchange_buttons.h"
#include "pages/favorites_page.h"
#include "pages/update_page.h"
#include "pages/user_point_page.h"

namespace pages {

void InstallPages(TFNaviEdit& window) {
  InstallDestinationPage(window);
  InstallFavoritesPage(window);
  InstallUserPointPage(window);
  InstallUpdatePages(window);
  InstallExchangeButtons(window);
}

}  // namespace pages
