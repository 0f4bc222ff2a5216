// The program's own messages (usage, refusals, command-line errors) in the user's language, as
// the locale's character set writes them. The game's texts never pass through here: they are the
// same in every locale.
#pragma once

namespace triliza {

// The translation of `message` for the user's locale (LC_MESSAGES, LANGUAGE), or `message` itself
// when there is none. The catalogue is looked up on the first call only, so that a run that shows
// no message of its own never loads a locale.
// Marked like gettext itself, so that the compiler checks a translated format against its arguments.
[[gnu::format_arg(1)]] const char* Translate(const char* message);

// Where the catalogues are: `folder` gives the folder that holds LANG/LC_MESSAGES/triliza.mo, and
// is asked on the first translation only, so that it costs a run with no message nothing. Set
// before the first translation; without it, the C library's own folder is searched.
void FindCataloguesWith(const char* (*folder)());

}  // namespace triliza
