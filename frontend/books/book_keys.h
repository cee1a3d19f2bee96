// The key texts kept between calls of get_book_key.
#pragma once

// Forgets the "!K" text read from the text book; a newly opened book is read again.
void forget_book_key_text();
