/*
 * Supplies the logo call that SetCurrentCompany makes; its body does nothing.
 */
#include "world/shared_images.h"

void LoadCompanyLogo() {}
