// Differential check of the shell's web-address rules against Node's WHATWG URL parser: the rules
// (no backslash or control characters, http(s) only, a host, no credentials) applied on top of
// `new URL(text).href` must give exactly what the shell answers.
import { spawnSync } from "node:child_process";
import { domainToUnicode } from "node:url";

const probe = process.argv[2];

function reference(text) {
  if (/[\\\u0000-\u001f\u007f-\u009f]/u.test(text)) return null;
  let url;
  try {
    url = new URL(text);
  } catch {
    return null;
  }
  if (url.protocol !== "http:" && url.protocol !== "https:") return null;
  if (!url.hostname || url.username || url.password) return null;
  return url.href;
}

const fixed = [
  "", "relative/path", "/abs", "ftp://a.example/", "mailto:x@y.z", "file:///etc/passwd", "javascript:alert(1)",
  "https://example.org/a", "HTTP://EXAMPLE.ORG/A B", "  https://example.org/x  ", "https://user@example.org/",
  "https://:pw@example.org/", "https://u:p@example.org/", "https://@example.org/", "https://@/", "https://",
  "https:example.org", "https:/example.org/", "https:\\\\example.org", "https://example.org/a\\b",
  "https://example.org/?q=a\\b", "https://ex\tample.org/", "https://example.org/\nx", "https://example.org:443/",
  "http://example.org:80/", "http://example.org:8080/", "http://example.org:/", "http://example.org:65536/",
  "http://example.org:0/", "http://example.org:08/", "http://example.org:x/", "https://example.org/a/./b/../c",
  "https://example.org/a/%2e%2E/b", "https://example.org/a/.%2e", "https://example.org/..", "https://example.org/.",
  "https://example.org/a?b c#d e", "https://example.org/a?'\"<>`{}|^", "https://example.org/#'\"<>`{}|^",
  "https://example.org/p'\"<>`{}|^[]", "https://example.org/%zz%41", "https://example.org/?q=%zz",
  "https://example.org/é?é#é", "https://Bücher.example/", "https://xn--bcher-kva.example/",
  "https://例子.测试/路径", "https://例子。测试/", "https://ＥＸＡＭＰＬＥ.org/", "https://0x7f.1/", "https://127.1/",
  "https://2130706433/", "https://0177.0.0.1/", "https://1.2.3.4.5/", "https://256.1.1.1/", "https://1.2.3.256/",
  "https://1.2.3/", "https://09.1/", "https://0x/", "https://foo.0x1/", "https://foo.09/", "https://1.2.3.4./",
  "https://[::1]/", "https://[::1]:8080/", "https://[1:0:0:0:0:0:0:1]/", "https://[1:0:0:2:0:0:0:1]/",
  "https://[::ffff:1.2.3.4]/", "https://[1::2::3]/", "https://[::1/", "https://[g::1]/", "https://[0:0:0:0:0:0:0:0]/",
  "https://ex ample.org/", "https://ex%20ample.org/", "https://%41.org/", "https://ex%ample.org/",
  "https://a<b.org/", "https://a^b.org/", "https://a|b.org/", "https://a@b@c.org/", "https://a:b:c@d.org/",
  "https://example.org/\u0085", "https://example.org/\u00a0", "https://example.org?x", "https://example.org#x",
  "https://example.org/a//b", "https://-a-.example/", "https://a..b/", "https://.example/", "https://example.org./",
  "https://%e4%be%8b.org/", "https://%ff.org/", "https://xn--a.org/", "https://example.org/%2F",
  "hTtPs://Example.ORG:443/%7e", "https://example.org/~user", "https://example.org/a;b=c", "https://\u200b.org/",
];

// A small seeded generator of address-like texts around the interesting characters.
let seed = 12345;
const next = () => ((seed = (seed * 1103515245 + 12345) % 2147483648), seed);
const pieces = ["https://", "http://", "HTTPS://", "a", "B", "1", ".", "..", "/", "?", "#", "@", ":", "[", "]",
  "%", "%2e", "%41", " ", "'", "\"", "<", "`", "{", "é", "例", "0x", "08", "::", "-", "_", "~", "+", "&", "="];
const generated = [];
for (let i = 0; i < 4000; i++) {
  let text = pieces[next() % 3];
  const length = 1 + (next() % 12);
  for (let k = 0; k < length; k++) text += pieces[next() % pieces.length];
  generated.push(text);
}

const inputs = [...fixed, ...generated];
const run = spawnSync(probe, { input: JSON.stringify(inputs), encoding: "utf8", maxBuffer: 64 * 1024 * 1024 });
if (run.status !== 0) {
  console.error(run.stderr);
  process.exit(1);
}
const answers = JSON.parse(run.stdout);
// The one known difference: libidn2 follows IDNA2008 and refuses an international label that also holds
// ASCII characters no host name may carry ("é=+", "例`") or starts or ends with a hyphen ("例-"), which
// the URL Standard's looser rules encode anyway. The shell then refuses the link: the safe side.
// Counted, never hidden.
const looseLabel = (href) =>
  new URL(href).hostname.split(".").some((label) => {
    if (!label.startsWith("xn--")) return false;
    const unicode = domainToUnicode(label);
    return /[^a-z0-9-]/.test(label) || unicode.startsWith("-") || unicode.endsWith("-");
  });
const differences = [];
let looseLabels = 0;
inputs.forEach((text, i) => {
  const expected = reference(text);
  if (answers[i] === expected) return;
  if (answers[i] === null && expected !== null && looseLabel(expected)) looseLabels += 1;
  else differences.push({ text, shell: answers[i], url: expected });
});
if (differences.length > 0) {
  console.error(`${differences.length} of ${inputs.length} addresses differ from Node's URL:`);
  for (const d of differences.slice(0, 40)) console.error(JSON.stringify(d));
  process.exit(1);
}
console.log(`${inputs.length - looseLabels} addresses match Node's URL; ${looseLabels} refused for a label IDNA2008 does not allow`);
