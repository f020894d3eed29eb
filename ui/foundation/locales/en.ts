// English table: the same keys as the Japanese one.
export const en: Record<string, unknown> = {};
