// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import {
  LEGACY_XML_ERROR_PREFIX,
  parseHexColor,
  parseXmlDocument,
  readColorElement,
  readDiffuse,
  readIntColor,
  readPointElement,
  readQuat,
  readVec3,
} from './legacyXml';

const parse = (body: string) => parseXmlDocument(`<_2xModel>${body}</_2xModel>`, new DOMParser()).documentElement;

describe('legacy XML values', () => {
  it.each([
    ['a vector', () => readVec3(parse('<P>1,-2.5,3e-1</P>'), 'P'), { x: 1, y: -2.5, z: 0.3 }],
    ['a vector with two numbers is missing', () => readVec3(parse('<P>1,2</P>'), 'P'), null],
    ['a vector with an unreadable number is missing', () => readVec3(parse('<P>1,x,3</P>'), 'P'), null],
    ['a missing vector', () => readVec3(parse(''), 'P'), null],
    ['a quaternion', () => readQuat(parse('<Q>0,0,0.7071,0.7071</Q>'), 'Q'), { x: 0, y: 0, z: 0.7071, w: 0.7071 }],
    ['a quaternion of three numbers is missing', () => readQuat(parse('<Q>0,0,1</Q>'), 'Q'), null],
    ['a diffuse colour without alpha', () => readDiffuse(parse('<Diffuse>0.1,0.2,0.3</Diffuse>')), { r: 0.1, g: 0.2, b: 0.3, a: 1 }],
    ['a diffuse colour with alpha', () => readDiffuse(parse('<Diffuse>0.1,0.2,0.3,0.4</Diffuse>')), { r: 0.1, g: 0.2, b: 0.3, a: 0.4 }],
    ['an integer colour', () => readIntColor(parse('<ForeColor>255,0,51</ForeColor>'), 'ForeColor'), { r: 1, g: 0, b: 0.2 }],
    ['a colour element', () => readColorElement(parse('<LineColor><R>1</R><G>0.5</G><B>0</B></LineColor>'), 'LineColor'), { r: 1, g: 0.5, b: 0, a: 1 }],
    ['a colour element with alpha', () => readColorElement(parse('<C><R>1</R><G>1</G><B>1</B><A>0.2</A></C>'), 'C'), { r: 1, g: 1, b: 1, a: 0.2 }],
    ['an arrow point', () => readPointElement(parse('<ArrowPoint><X>1</X><Y>2</Y><Z>3</Z></ArrowPoint>'), 'ArrowPoint'), { x: 1, y: 2, z: 3 }],
  ])('%s', (_name, run, expected) => {
    expect(run()).toEqual(expected);
  });

  it.each([
    ['#80FF0000', false, { r: 1, g: 0, b: 0, a: 128 / 255 }],
    ['#00ff00', false, { r: 0, g: 1, b: 0, a: 1 }],
    ['#0F0', true, { r: 0, g: 1, b: 0, a: 1 }],
    ['#0F0', false, { r: 0.5, g: 0.5, b: 0.5, a: 1 }],
    ['#12345', false, { r: 0.5, g: 0.5, b: 0.5, a: 1 }],
    ['red', false, { r: 0.5, g: 0.5, b: 0.5, a: 1 }],
    [null, false, { r: 0.5, g: 0.5, b: 0.5, a: 1 }],
  ])('hex colour %s (short form allowed: %s)', (text, allowShort, expected) => {
    expect(parseHexColor(text, allowShort)).toEqual(expected);
  });

  it.each([
    ['a mismatched end tag', '<_2xModel><a>1</b></_2xModel>', 'Opening and ending tag mismatch'],
    ['a truncated file', '<_2xModel><_2xObject><_2xLumber>', 'Premature end of data'],
    ['text that is no XML', 'not a project', "Start tag expected"],
  ])('fails on %s with the parser message', (_name, text, part) => {
    let message = '';
    try {
      parseXmlDocument(text, new DOMParser());
    } catch (err) {
      message = (err as Error).message;
    }
    expect(message.startsWith(LEGACY_XML_ERROR_PREFIX)).toBe(true);
    expect(message).toContain(part);
  });

  it('finds a parse error nested below the root, as WebKit reports it', () => {
    const doc = document.implementation.createDocument(null, '_2xModel');
    const nested = doc.createElementNS('http://www.w3.org/1999/xhtml', 'parsererror');
    nested.innerHTML = '<h3>This page contains the following errors:</h3><div>error on line 3 at column 2: boom</div>';
    doc.documentElement.appendChild(doc.createElement('Camera')).appendChild(nested);
    const parser = { parseFromString: () => doc };
    expect(() => parseXmlDocument('', parser)).toThrow(`${LEGACY_XML_ERROR_PREFIX}error on line 3 at column 2: boom`);
  });
});
