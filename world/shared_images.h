// Images shared by the screens: the current company's logo.
#pragma once

// Loads the logo of the current company, releasing the previous one.
void LoadCompanyLogo();
