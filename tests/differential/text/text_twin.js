'use strict';
// The text toolkit written a second time, in JavaScript, on the engine whose regular
// expressions the patterns were written for. The C++ side must give the same runs and
// directions on every text; only tests use this file.

const recipe = {
  patterns: [/^```.*?```/ms],
  types: ['code', 'normal'],
};

const block = {
  patterns: [
    /^(\s*[-*+]\s+|(\d+\.)\s+).*/m,
    /^```.*?```/ms,
    /^\s*\|.*\|\s*$\n^\s*\|(?::?-+:?\s*\|)+\s*$\n(\s*\|.*\|\s*$\n)*/m,
  ],
  types: ['bulleted', 'code', 'table', 'normal'],
};

const inline = {
  patterns: [
    /\*\*.*?\*\*/ms,
    /`.+?`/ms,
    /(https?:\/\/(?:www\.|(?!www))[a-zA-Z0-9][a-zA-Z0-9-]+[a-zA-Z0-9]\.[^\s]{2,}|www\.[a-zA-Z0-9][a-zA-Z0-9-]+[a-zA-Z0-9]\.[^\s]{2,}|https?:\/\/(?:www\.|(?!www))[a-zA-Z0-9]+\.[^\s]{2,}|www\.[a-zA-Z0-9]+\.[^\s]{2,})/,
    /[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,3}/,
    /(\+\d{1,2}\s?)?1?\-?\.?\s?\(?\d{2,3}\)?[\s.-]?\d{3,4}[\s.-]?\d{3,5}/,
  ],
  types: ['bold', 'highlighted', 'url', 'email', 'phoneNumber', 'normal'],
};

const sets = { recipe, block, inline };

// Every match of a global search; an empty match moves on by one code unit.
function allMatches(pattern, text) {
  const re = new RegExp(pattern.source, pattern.flags.includes('g') ? pattern.flags : pattern.flags + 'g');
  const found = [];
  let m;
  while ((m = re.exec(text)) !== null) {
    found.push([m.index, m.index + m[0].length]);
    if (m[0].length === 0) re.lastIndex++;
  }
  return found;
}

function patternMatcher(text, patterns, types) {
  if (types.length <= patterns.length) throw new Error('types length must be more than patterns length!!');
  let blanked = text;
  const candidates = [];
  patterns.forEach((pattern, kind) => {
    const matches = allMatches(pattern, blanked);
    if (matches.length === 0) return;
    const pieces = [];
    let at = 0;
    for (const [start, end] of matches) {
      candidates.push({ start, end, kind });
      pieces.push(blanked.slice(at, start), ' '.repeat(end - start));
      at = end;
    }
    pieces.push(blanked.slice(at));
    blanked = pieces.join('');
  });
  candidates.sort((a, b) => a.start - b.start); // stable since ES2019
  const gap = types[types.length - 1];
  const runs = [];
  let cursor = 0;
  for (const c of candidates) {
    if (c.start < cursor) continue;
    runs.push({ text: text.slice(cursor, c.start), type: gap });
    runs.push({ text: text.slice(c.start, c.end), type: types[c.kind] });
    cursor = c.end;
  }
  runs.push({ text: text.slice(cursor), type: gap });
  return runs;
}

function split(text, setName) {
  const set = sets[setName];
  return patternMatcher(text, set.patterns, set.types);
}

function firstCharIsArabic(text) {
  if (text.length === 0) return false;
  const arabic = new Set('ا؟؛أإءئؤآبتثةجحخدذرزسشصضطظعغفقكلمنهويلالآى'.split(''));
  const latin = new Set('qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM'.split(''));
  for (const unit of text.split('')) {
    if (arabic.has(unit)) return true;
    if (latin.has(unit)) return false;
  }
  return false;
}

const rtlStart = /^[^A-Za-z\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u02B8\u0300-\u0590\u0800-\u1FFF\u2C00-\uFB1C\uFDFE-\uFE6F\uFEFD-\uFFFF]*[\u0591-\u07FF\uFB1D-\uFDFD\uFE70-\uFEFC]/;

function firstCharIsRtl(text, appIsRtl) {
  const trimmed = text.trim();
  if (trimmed.length === 0) return appIsRtl;
  return rtlStart.test(trimmed);
}

function getDirectionalityOf(text, appIsRtl) {
  return firstCharIsRtl(text, appIsRtl) ? 'rtl' : 'ltr';
}

const rtlLangCode = /^(ar|dv|he|iw|fa|nqo|ps|sd|ug|ur|yi|.*[-_](Arab|Hebr|Thaa|Nkoo|Tfng))(?!.*[-_](Latn|Cyrl)($|-|_))($|-|_)/i;

function getDirectionalityOfLangCode(code) {
  return rtlLangCode.test(code) ? 'rtl' : 'ltr';
}

module.exports = {
  sets,
  patternMatcher,
  split,
  firstCharIsArabic,
  firstCharIsRtl,
  getDirectionalityOf,
  getDirectionalityOfLangCode,
};
