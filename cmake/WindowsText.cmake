# cmake -DIN=FILE -DOUT=FILE -P WindowsText.cmake: copies a text with every line ending in CR LF.
file(READ ${IN} text)
string(REGEX REPLACE "\r*\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
