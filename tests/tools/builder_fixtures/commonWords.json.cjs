'use strict';

var commonWords = decompress__default.default("AichBstAnichtAderBieBasAzeit");

module.exports = commonWords;
