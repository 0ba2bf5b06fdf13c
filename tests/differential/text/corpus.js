'use strict';
// The texts both sides are run on: hand-picked edge cases, the real model answers in the
// fixtures in tests/fixtures, and generated answer-like texts from a fixed seed.

const fs = require('fs');
const path = require('path');

const edgeCases = [
  '',
  'no marks here at all',
  '- one\n- two\n\n- three',
  '- a\n- b\n',
  '  12. indented number\n1. real\n 2. not',
  '- item\n| a | b |\n|---|---|\n| 1 | 2 |\n',
  '```\ncode\n```\n| a | b |\n|---|---|\n| 1 | 2 |\n',
  '\n```\ncode\n```\n| a | b |\n|---|---|\n| 1 | 2 |\n',
  '| a | b |\n| --- | --- |\n| 1 | 2 |\n',
  '| a | b |\n|---|---|\n| 1 | 2 |',
  'text before\n```json\n{"a": 1}\n```\ntext after',
  '**bold** plain `code` plain',
  'see https://example.com/a, then www.example.org.',
  'call 555 123 456 or 12345678 or +44 20 7946 0958',
  'an **unclosed pair',
  'mail me: first.last+x@mail.example.co and a@b.cd',
  'line\r\n- crlf bullet\r\n| a | b |\r\n|---|---|\r\n',
  'line\u2028- ls bullet\u2029* ps bullet',
  '\u00a0- nbsp bullet\n\ufeff+ bom bullet',
  '`😀`**🍅**www.x😀y.com 😀😀',
  'www.ab.c😀 https://a.b😀',
  '```python\nprint(1)```\nafter',
  '```one line```',
  '``````',
  '\r\n\r\n- after blank crlf lines',
  '|a|b|\n|:-:|-:|\n|1|2|\n\n|3|4|\n',
  'مرحبا - بالعالم\n- عنصر\n1. أول\n| عمود | آخر |\n|---|---|\n| ١ | ٢ |\n',
  '    ',
  '123',
  '😀 مرحبا',
  '123 abc مرحبا',
  '١٢٣ مرحبا',
  '...،؛',
  '\u200f\u202eabc',
];

function fixtureTexts(fixturesDir) {
  const texts = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (entry.name.endsWith('.md') && entry.name !== 'README.md' && entry.name !== 'SOURCES.md')
        texts.push(fs.readFileSync(full, 'utf8'));
      else if (entry.name.endsWith('.json')) collectJsonTexts(JSON.parse(fs.readFileSync(full, 'utf8')), texts);
    }
  };
  // A corpus without the real answers would pass on far fewer texts: fail instead.
  if (!fixturesDir || !fs.existsSync(fixturesDir)) throw new Error(`missing fixtures folder: ${fixturesDir}`);
  walk(fixturesDir);
  return texts;
}

// The answer texts inside Gemini bodies ("text" members) and eval records ("output").
function collectJsonTexts(value, out) {
  if (Array.isArray(value)) value.forEach((v) => collectJsonTexts(v, out));
  else if (value && typeof value === 'object')
    for (const [key, v] of Object.entries(value)) {
      if ((key === 'text' || key === 'output') && typeof v === 'string') out.push(v);
      else collectJsonTexts(v, out);
    }
}

function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const tokens = [
  'the', 'Add', 'salt', 'and', 'pepper', 'Tomato', 'x', 'I',
  'مرحبا', 'الطعام', 'سلطة', 'ملح', 'و', 'لا', 'آى', '٣٤', '۱۲', 'پ', 'شلום', 'שלום', 'ß', 'é', 'Ω', 'ж', 'ـ', '؟', '؛', '،',
  '0', '7', '42', '2024', '3.5', '555', '123 456 789', '12345678', '+1 555-123-4567', '(02) 1234 5678', '1-800-555-0199',
  'www.example.com', 'https://ex-ample.org/path?q=1,', 'http://a.io', 'https://www.x.y', 'www.a.b', 'wwwx.com',
  'user.name+tag@mail.co', 'a@b.c', 'x@y.info', '@', '.', ',', ':', '(', ')', '!', '?', '%', '/', '\\', '$', '^', '#',
  '**', '**bold**', '`', '`code`', '``', '```', '```json', '```python\n', '|', '| a | b |', '|---|---|', '|:--|--:|',
  '| --- |', '||', '-', '*', '+', '1.', '12.', '- ', '* ', '+ ', '1. ',
  ' ', ' ', ' ', '  ', '\t', '\u00a0', '\u2028', '\u2029', '\r\n', '\n', '\n', '\n', '\r', '\n\n', '\v', '\f',
  '\ufeff', '\u3000', '\u200f', '\u202e', '\u0085', '\u180e', '\u1680',
  '😀', '🍅🥑', '👩‍🍳', '\ud83c', '\udf45',
];

function structured(rand, pick, soup) {
  const lines = [];
  const n = 1 + Math.floor(rand() * 6);
  for (let k = 0; k < n; k++) {
    switch (Math.floor(rand() * 7)) {
      case 0: lines.push(pick(['- ', '* ', '+ ', '  - ', '1. ', '10. ', ' 3. ', '-']) + soup(6)); break;
      case 1: lines.push(pick(['```', '```json', '```python', '``` ']) + '\n' + soup(8) + '\n' + pick(['```', 'x```', '```\n', ''])); break;
      case 2: {
        const cols = 1 + Math.floor(rand() * 3);
        const row = () => '|' + Array.from({ length: cols }, () => ' ' + soup(2) + ' ').join('|') + pick(['|', '|', '| ', '']);
        const sep = pick(['|', '|', ' |']) + Array.from({ length: cols }, () => pick(['---', ':--', '--:', ':-:', ' --- ', '-'])).join('|') + '|';
        const body = Array.from({ length: Math.floor(rand() * 3) }, row);
        lines.push([row(), sep, ...body].join(pick(['\n', '\n', '\r\n', '\n\n'])) + pick(['\n', '', '\r\n']));
        break;
      }
      case 3: lines.push(''); break;
      default: lines.push(soup(10)); break;
    }
  }
  return lines.join(pick(['\n', '\n', '\r\n', '\u2028']));
}

function generated(count, seed, { loneSurrogates }) {
  const rand = mulberry32(seed);
  const pick = (list) => list[Math.floor(rand() * list.length)];
  const usable = loneSurrogates ? tokens : tokens.filter((t) => !/^[\ud800-\udfff]$/.test(t));
  const soup = (max) => {
    const n = Math.floor(rand() * max) + 1;
    let s = '';
    for (let k = 0; k < n; k++) s += pick(usable) + (rand() < 0.6 ? ' ' : '');
    return s;
  };
  const texts = [];
  for (let k = 0; k < count; k++) texts.push(rand() < 0.5 ? soup(60) : structured(rand, pick, soup));
  return texts;
}

const langCodes = [
  'ar', 'AR', 'Ar', 'ar-EG', 'ar_EG', 'ar-eg', 'ar-Latn', 'ar-latn', 'ar-Latn-EG', 'ar-Latnx', 'ar-Cyrl-', 'az-Arab',
  'az-arab-IR', 'en', 'en-US', 'EN', 'he', 'iw', 'fa', 'fa_Latn_IR', 'ur-PK', 'yi', 'dv', 'nqo', 'ps', 'sd', 'ug',
  'zh-Hant', 'uz-Cyrl', 'uz-Arab', 'sr-Cyrl', 'ku-Arab-Latn', 'ku-Latn-Arab', 'arb', 'ara', 'x-Arab', 'ar-', '', 'a',
  'dv-Thaa', 'ber-Tfng', 'man-Nkoo', 'he-Latn', 'fa-IR-u-nu-latn', 'yi_', 'ar\n', 'en-Arab\nx', 'ar-\u2028Latn',
];

function corpus(fixturesDir, { generatedCount = 3000, loneSurrogates = true } = {}) {
  return {
    texts: [...edgeCases, ...fixtureTexts(fixturesDir), ...generated(generatedCount, 0x5eed, { loneSurrogates })],
    langCodes,
  };
}

module.exports = { corpus, edgeCases, fixtureTexts, generated, langCodes };
