// Japanese table: groups are filled in per area of the page.
export const ja: Record<string, unknown> = {};
