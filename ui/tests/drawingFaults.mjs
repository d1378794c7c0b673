// Runs in the page, in the browser lane and in the real window: self-contained, since each lane
// sends it to the page as text.

/**
 * What a person would see as broken: two texts drawn over each other, a Riot ID (one of `riotIds`,
 * each "name#tag") whose tag is cut off or not drawn beside its name, a navigation tab on two lines
 * and a box that scrolls sideways. Texts are compared by the boxes of their leaf text nodes, narrowed
 * to the letters' ink and to what the boxes that clip them let show. Returns one line per fault.
 *
 * @param {string[]} riotIds
 * @returns {string[]}
 */
export function drawingFaults(riotIds) {
  const faults = [];
  const ids = riotIds.map((id) => {
    const at = id.indexOf('#');
    return { name: id.slice(0, at).normalize('NFC').toUpperCase(), tag: id.slice(at + 1) };
  });
  const tags = ids.map(({ tag }) => tag);
  const cut = (a, b) => ({
    left: Math.max(a.left, b.left),
    top: Math.max(a.top, b.top),
    right: Math.min(a.right, b.right),
    bottom: Math.min(a.bottom, b.bottom),
  });
  const area = (b) => Math.max(0, b.right - b.left) * Math.max(0, b.bottom - b.top);
  const view = { left: 0, top: -1e6, right: document.documentElement.clientWidth, bottom: 1e6 };
  // The part of the page an element's content can show in: the boxes that clip it, and the window's width.
  const shownIn = (el) => {
    let box = view;
    for (let e = el; e !== null; e = e.parentElement) {
      const style = getComputedStyle(e);
      if (style.visibility === 'hidden' || style.opacity === '0' || style.display === 'none') return null;
      if (style.overflowX !== 'visible') box = cut(box, e.getBoundingClientRect());
    }
    return box;
  };
  // Whether a text's range is drawn, wholly inside what its boxes let show.
  const drawnWhole = (range, shown) => {
    const drawn = range.getBoundingClientRect();
    return { drawn, whole: shown !== null && drawn.width > 0 && drawn.left >= shown.left - 0.5 && drawn.right <= shown.right + 0.5 };
  };
  const context = document.createElement('canvas').getContext('2d');
  const texts = [];
  const nodes = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    const text = node.textContent ?? '';
    const el = node.parentElement;
    if (text.trim() === '' || el.closest('select, script, style') !== null) continue;
    nodes.push(node);
    const shown = shownIn(el);
    if (shown === null) continue;
    // A line's box holds the font's whole height; what can cover another text is the letters' ink.
    const style = getComputedStyle(el);
    context.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const ink = context.measureText(style.textTransform === 'uppercase' ? text.toUpperCase() : text);
    const range = document.createRange();
    range.selectNodeContents(node);
    const boxes = [...range.getClientRects()]
      .map((r) => {
        const baseline = r.top + ink.fontBoundingBoxAscent;
        return cut({ left: r.left, right: r.right, top: baseline - ink.actualBoundingBoxAscent, bottom: baseline + ink.actualBoundingBoxDescent }, shown);
      })
      .filter((b) => area(b) > 0);
    texts.push({ text: text.trim(), boxes });

    // A tag must be drawn whole wherever it is in the page, not cut off by its box.
    for (const tag of tags) {
      const at = text.indexOf(tag);
      if (at < 0 || !(text.trim() === tag || text.includes(`#${tag}`))) continue;
      const tagRange = document.createRange();
      tagRange.setStart(node, at);
      tagRange.setEnd(node, at + tag.length);
      const { drawn, whole } = drawnWhole(tagRange, shown);
      if (!whole) {
        faults.push(`tag "${tag}" of "${el.parentElement?.textContent}" cut: drawn ${drawn.left.toFixed(0)}–${drawn.right.toFixed(0)}, shown ${shown.left.toFixed(0)}–${shown.right.toFixed(0)}`);
      }
    }
  }
  // A Riot ID's name drawn by itself (whole, in capitals or shortened with "…") is followed by a tag,
  // drawn: "#" and the tag, in this text or the next ones. Titles and the match's cards, chips and
  // charts name a player by the name alone.
  const nameOnly = 'h1, [data-testid=highlights], [data-testid=player-picker], [data-testid=stat-chart]';
  nodes.forEach((node, index) => {
    const shown = shownIn(node.parentElement);
    if (shown === null || node.parentElement.closest(nameOnly) !== null) return;
    const text = node.textContent.trim().normalize('NFC').toUpperCase();
    if (!ids.some(({ name }) => text === name || (text.length > 1 && text.endsWith('…') && name.startsWith(text.slice(0, -1))))) return;
    // The texts after the name until they hold "#" and one more letter, and the one holding that letter.
    let after = '';
    let tagNode = null;
    for (let next = index + 1; next < nodes.length && after.length <= 1; next += 1) {
      after += nodes[next].textContent.trim();
      if (after.length > 1) tagNode = nodes[next];
    }
    let whole = false;
    if (after.startsWith('#') && tagNode !== null) {
      const range = document.createRange();
      range.selectNodeContents(tagNode);
      whole = drawnWhole(range, shownIn(tagNode.parentElement)).whole;
    }
    if (!whole) faults.push(`"${node.textContent.trim()}" drawn without a tag after it`);
  });
  for (let i = 0; i < texts.length; i += 1) {
    for (let j = i + 1; j < texts.length; j += 1) {
      const [a, b] = [texts[i], texts[j]];
      const hit = a.boxes.some((x) => b.boxes.some((y) => {
        const o = cut(x, y);
        return o.right - o.left > 1 && o.bottom - o.top > 1;
      }));
      if (hit) faults.push(`"${a.text}" and "${b.text}" drawn over each other`);
    }
  }
  // The activity calendar alone scrolls sideways by design, through the season's months.
  for (const el of document.querySelectorAll('body *')) {
    const style = getComputedStyle(el);
    if (el.closest('[data-testid=activity-calendar]') !== null) continue;
    if (['auto', 'scroll'].includes(style.overflowX) && el.scrollWidth > el.clientWidth + 1) {
      faults.push(`<${el.tagName.toLowerCase()} class="${el.className}"> scrolls sideways by ${el.scrollWidth - el.clientWidth} px`);
    }
  }
  // A tab of a navigation bar is one word or two on one line.
  for (const el of document.querySelectorAll('nav a')) {
    const range = document.createRange();
    range.selectNodeContents(el);
    if (new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size > 1) faults.push(`"${el.textContent}" wraps`);
  }
  return faults;
}
