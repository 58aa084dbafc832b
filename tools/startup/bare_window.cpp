// The bare program the game's start-up is measured against: SDL started as
// the game starts it (video and the event thread; no sound, no CD), the same
// 1024 x 768 16-bit window with the game's title, one frame filled and
// presented. It then waits to be stopped, as the game would show its splash.
#include <SDL/SDL.h>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTTHREAD | SDL_INIT_NOPARACHUTE) < 0) return 1;
  SDL_WM_SetCaption("Cindervale - Opal Edition", "CDV");
  SDL_Surface* screen = SDL_SetVideoMode(1024, 768, 16, SDL_SWSURFACE);
  if (!screen) {
    SDL_Quit();
    return 1;
  }
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 40, 64, 96));
  SDL_UpdateRect(screen, 0, 0, 0, 0);
  for (int i = 0; i < 300; ++i) SDL_Delay(100);
  SDL_Quit();
  return 0;
}
