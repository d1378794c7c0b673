// A loopback stand-in of the public web-font service, for the lanes that measure pages: it answers
// "/css2?family=Name:axes@ranges&…&display=swap" as the service does, with one @font-face per subset
// of each family, and serves the font files of npm's self-hosting packages (@fontsource-variable/*)
// that those rules name. A family, axis or value the packages cannot give is a 400, as the service
// answers a selector it does not know, so a page asking for something else loses its fonts.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join, resolve } from 'node:path';

const PACKAGES = resolve(import.meta.dirname, '../node_modules/@fontsource-variable');

/** The families served, by the name the service knows them by; `id` is the package's name. */
const FAMILIES = new Map(
  ['geist', 'geist-mono', 'bricolage-grotesque'].map((id) => {
    const metadata = JSON.parse(readFileSync(join(PACKAGES, id, 'metadata.json'), 'utf8'));
    return [metadata.family, { id, axes: metadata.variable }];
  }),
);

// The package's style sheet that holds the files with exactly these axes (named in order).
const SHEETS = new Map([
  ['wght', 'wght.css'],
  ['opsz,wght', 'opsz.css'],
  ['wdth,wght', 'wdth.css'],
  ['opsz,wdth,wght', 'standard.css'],
]);

class BadRequest extends Error {}

/** "300..800" or "400" within the family's axis, as the CSS value of that axis's descriptor. */
function axisValue(family, axis, text) {
  const bounds = family.axes[axis];
  const [low, high = low] = text.split('..').map(Number);
  if (!bounds || !Number.isFinite(low) || !Number.isFinite(high) || low > high) {
    throw new BadRequest(`invalid selector ${axis}@${text}`);
  }
  // The service gives the part of the range that the family has.
  const from = Math.max(low, Number(bounds.min));
  const to = Math.min(high, Number(bounds.max));
  if (from > to) throw new BadRequest(`${axis}@${text} is outside ${bounds.min}..${bounds.max}`);
  return from === to ? `${from}` : `${from} ${to}`;
}

/** The @font-face rules for one `family=` parameter, their files on `origin`. */
function familyRules(spec, display, origin) {
  const [name, selector = 'wght@400'] = spec.split(':');
  const family = FAMILIES.get(name);
  if (!family) throw new BadRequest(`family not found: ${name}`);
  const [axisList, tuple = ''] = selector.split('@');
  const axes = axisList.split(',');
  const values = tuple.split(',');
  if (values.length !== axes.length || tuple.includes(';')) throw new BadRequest(`invalid selector ${selector}`);
  const descriptors = axes.map((axis, i) => [axis, axisValue(family, axis, values[i])]);
  const sheet = SHEETS.get([...axes].sort().join(','));
  if (!sheet) throw new BadRequest(`no files with the axes ${axisList}`);

  const weight = descriptors.find(([axis]) => axis === 'wght')?.[1] ?? '400';
  const source = readFileSync(join(PACKAGES, family.id, sheet), 'utf8');
  return [...source.matchAll(/@font-face\s*{([^}]*)}/g)].map(([, body]) => {
    const file = body.match(/url\(\.\/files\/([^)]+)\)/)?.[1];
    const range = body.match(/unicode-range:\s*([^;]+);/)?.[1];
    return [
      '@font-face {',
      `  font-family: '${name}';`,
      '  font-style: normal;',
      `  font-weight: ${weight};`,
      ...(display ? [`  font-display: ${display};`] : []),
      `  src: url(${origin}/s/${family.id}/${file}) format('woff2');`,
      `  unicode-range: ${range};`,
      '}',
    ].join('\n');
  });
}

/** The style sheet for a request's query, as the service writes it. */
export function styleSheet(query, origin) {
  const params = new URLSearchParams(query);
  const families = params.getAll('family');
  if (families.length === 0) throw new BadRequest('missing family');
  return `${families.flatMap((f) => familyRules(f, params.get('display'), origin)).join('\n\n')}\n`;
}

/**
 * Starts the stand-in on a free loopback port. `origin` is the address to give the page;
 * `requests` lists the paths asked for (with their query), in order.
 */
export async function startFontService() {
  const requests = [];
  let origin = '';
  const server = createServer((req, res) => {
    const url = new URL(req.url ?? '/', origin);
    requests.push(url.pathname + url.search);
    // Style sheets and font files are read across origins, as from the real service.
    const headers = { 'Access-Control-Allow-Origin': '*' };
    const file = url.pathname.match(/^\/s\/([a-z-]+)\/([a-z0-9-]+\.woff2)$/);
    try {
      if (url.pathname === '/css2') {
        const body = styleSheet(url.search, origin);
        res.writeHead(200, { ...headers, 'Content-Type': 'text/css; charset=utf-8' });
        return res.end(body);
      }
      if (file && [...FAMILIES.values()].some((f) => f.id === file[1])) {
        const body = readFileSync(join(PACKAGES, file[1], 'files', file[2]));
        res.writeHead(200, { ...headers, 'Content-Type': 'font/woff2' });
        return res.end(body);
      }
      res.writeHead(404, headers);
      return res.end();
    } catch (err) {
      const status = err instanceof BadRequest ? 400 : 404;
      res.writeHead(status, { ...headers, 'Content-Type': 'text/plain' });
      return res.end(`${status}: ${err.message}\n`);
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  origin = `http://127.0.0.1:${server.address().port}`;
  // Never what keeps a test process alive.
  server.unref();
  return { origin, requests, close: () => new Promise((ok) => server.close(() => ok())) };
}

/**
 * Runs in the page (self-contained: it is sent as text): a text of the page whose stack starts with
 * `family`, whether a face of that family loaded, and the box of a sample in that text's style set
 * in its stack (`own`) and in the rest of the stack (`fallback`), as [width, height] with the font's
 * own line height. The boxes differ only when the family's own files draw it (monospaced faces can
 * share their advance: their heights differ). Null when no text of the page is set in `family`.
 */
export async function drawnIn(family) {
  await document.fonts.ready;
  const first = (stack) => stack.split(',')[0].trim().replace(/^["']|["']$/g, '');
  const element = [...document.querySelectorAll('body *')].find(
    (e) =>
      first(getComputedStyle(e).fontFamily) === family &&
      [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim() !== ''),
  );
  if (!element) return null;
  const style = getComputedStyle(element);
  const box = (fontFamily) => {
    const probe = document.createElement('span');
    probe.textContent = 'WWWWW Zoé Éclair 0123456789';
    for (const key of ['fontSize', 'fontWeight', 'fontStyle', 'fontStretch', 'letterSpacing', 'textTransform']) {
      probe.style[key] = style[key];
    }
    Object.assign(probe.style, { fontFamily, whiteSpace: 'pre', lineHeight: 'normal', display: 'inline-block' });
    document.body.append(probe);
    const { width, height } = probe.getBoundingClientRect();
    probe.remove();
    return [width, height];
  };
  const stack = style.fontFamily;
  return {
    text: element.textContent,
    loaded: [...document.fonts].some((f) => first(f.family) === family && f.status === 'loaded'),
    checked: document.fonts.check(`${style.fontSize} ${stack}`, element.textContent),
    own: box(stack),
    fallback: box(stack.slice(stack.indexOf(',') + 1)),
  };
}

/** Whether two boxes differ by more than rounding. */
export const differ = (a, b) => a.some((value, i) => Math.abs(value - b[i]) > 0.05);

/** The style sheet request of the page document, as the page builds it. */
export const PAGE_FONTS_REQUEST =
  '/css2?family=Bricolage+Grotesque:opsz,wght@12..96,300..900&family=Geist+Mono:wght@300..700&family=Geist:wght@300..800&display=swap';
