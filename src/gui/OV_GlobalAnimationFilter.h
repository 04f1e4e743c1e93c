#pragma once
// Application-wide event filter for small UI refinements: windows fade in
// when first shown, tab and stack pages fade in when they become current,
// combo boxes fit their contents and their pop-up lists their widest entry,
// item views scroll per pixel and stretch their last column.

// Installs the filter on the application object once; does nothing before
// the application object exists or when it is installed already.
void installGlobalAnimationFilter();
