'use strict';
// Differential check of the text toolkit against Node's own regular-expression engine.
//
//   node differential.js expect <fixtures dir> <out.json> [count]
//       Writes the corpus and the JavaScript twin's answers for the C++ test to compare.
//       Texts travel as hexadecimal UTF-16 code units, so lone surrogates survive the trip.
//   node differential.js cli <pantrova-cli> <fixtures dir> [count]
//       Runs `pantrova-cli split` and `direction` on the corpus and compares their JSON with
//       the twin, code unit for code unit. Exits 1 on the first differences (printed).

const fs = require('fs');
const { spawnSync } = require('child_process');
const twin = require('./text_twin');
const { corpus } = require('./corpus');

const toHex = (s) => {
  let out = '';
  for (let k = 0; k < s.length; k++) out += s.charCodeAt(k).toString(16).padStart(4, '0');
  return out;
};

const runsOf = (text, set) => twin.split(text, set).map((r) => [r.text.length, r.type]);

function expect(fixturesDir, outFile, count) {
  const { texts, langCodes } = corpus(fixturesDir, { generatedCount: count });
  const results = texts.map((text) => ({
    recipe: runsOf(text, 'recipe'),
    block: runsOf(text, 'block'),
    inline: runsOf(text, 'inline'),
    firstCharIsArabic: twin.firstCharIsArabic(text),
    firstCharIsRtl: [twin.firstCharIsRtl(text, false), twin.firstCharIsRtl(text, true)],
  }));
  fs.writeFileSync(
    outFile,
    JSON.stringify({
      texts: texts.map(toHex),
      results,
      langCodes: langCodes.map(toHex),
      langResults: langCodes.map(twin.getDirectionalityOfLangCode),
    }),
  );
  console.log(`wrote ${texts.length} texts and ${langCodes.length} language codes`);
}

function describe(s) {
  return JSON.stringify(s.length > 160 ? s.slice(0, 160) + '…' : s);
}

function cli(cliPath, fixturesDir, count) {
  // Standard input is UTF-8, which cannot carry a lone surrogate.
  const { texts, langCodes } = corpus(fixturesDir, { generatedCount: count, loneSurrogates: false });
  let failures = 0;
  const fail = (message) => {
    failures++;
    if (failures <= 10) console.error(message);
  };
  const run = (args, input) => {
    const result = spawnSync(cliPath, args, { input, encoding: 'utf8', maxBuffer: 1 << 28 });
    if (result.status !== 0) throw new Error(`${cliPath} ${args.join(' ')} exited ${result.status}: ${result.stderr}`);
    return JSON.parse(result.stdout);
  };
  texts.forEach((text, index) => {
    for (const set of ['recipe', 'block', 'inline']) {
      const ours = run(['split', '--set', set], text);
      const theirs = twin.split(text, set);
      const same = ours.length === theirs.length && ours.every((r, k) => r.text === theirs[k].text && r.type === theirs[k].type);
      if (!same) {
        const k = ours.findIndex((r, k) => !theirs[k] || r.text !== theirs[k].text || r.type !== theirs[k].type);
        fail(`text #${index} ${describe(text)}, set ${set}: run ${k} is ${JSON.stringify(ours[k])}, Node has ${JSON.stringify(theirs[k])}`);
      }
    }
    for (const appRtl of [false, true]) {
      const args = ['direction', '--text', text].concat(appRtl ? ['--app-rtl'] : []);
      const ours = run(args, '');
      const theirs = {
        firstCharIsArabic: twin.firstCharIsArabic(text),
        firstCharIsRtl: twin.firstCharIsRtl(text, appRtl),
        getDirectionalityOf: twin.getDirectionalityOf(text, appRtl),
      };
      if (JSON.stringify(ours) !== JSON.stringify(theirs))
        fail(`direction of text #${index} ${describe(text)} (app rtl ${appRtl}): ${JSON.stringify(ours)}, Node has ${JSON.stringify(theirs)}`);
    }
  });
  for (const code of langCodes) {
    const ours = run(['direction', '--lang-code', code], '');
    const theirs = twin.getDirectionalityOfLangCode(code);
    if (ours !== theirs) fail(`language code ${describe(code)}: ${ours}, Node has ${theirs}`);
  }
  console.log(`${texts.length} texts, ${langCodes.length} language codes, ${failures} differences`);
  process.exit(failures === 0 ? 0 : 1);
}

const [mode, ...args] = process.argv.slice(2);
if (mode === 'expect') expect(args[0], args[1], args[2] ? Number(args[2]) : 3000);
else if (mode === 'cli') cli(args[0], args[1], args[2] ? Number(args[2]) : 150);
else {
  console.error('usage: differential.js expect <fixtures> <out.json> [count] | cli <pantrova-cli> <fixtures> [count]');
  process.exit(2);
}
