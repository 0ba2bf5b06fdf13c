'use strict';
// The JavaScript twin's time for the split benchmark: block set over the whole answer, then
// the inline set over every paragraph and item. Prints the best of several rounds in ms.
//   node bench_split.js <answer.txt> <rounds>

const fs = require('fs');
const twin = require('../../tests/differential/text/text_twin');

const text = fs.readFileSync(process.argv[2], 'utf8');
const rounds = Number(process.argv[3] || 5);

function splitAll() {
  let runs = 0;
  for (const run of twin.split(text, 'block')) {
    runs++;
    if (run.type === 'normal' || run.type === 'bulleted') runs += twin.split(run.text, 'inline').length;
  }
  return runs;
}

splitAll(); // let the engine compile the patterns and warm up
let best = Infinity;
let runs = 0;
for (let k = 0; k < rounds; k++) {
  const start = process.hrtime.bigint();
  runs = splitAll();
  best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e6);
}
console.log(JSON.stringify({ ms: best, runs }));
